// The comparison walk, its rows and the resynchronisation.
#include "comparison.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/line_builder.h"
#include "frame/line_writer.h"

namespace vx4comp {

bool head_matches(const uint8_t* head, int head_read, const uint8_t* place)
{
    for (int i = 0; i < match_count; ++i) {
        if (i >= head_read || head[i] != place[i])
            return false;
        if (head[i] == 0)
            return true;
    }
    return true;
}

size_t equal_prefix(const uint8_t* a, const uint8_t* b, size_t n)
{
    // Equal stretches cost one memcmp; a difference is then found a block
    // at a time (memcmp stops at the first difference it meets).
    if (n == 0 || std::memcmp(a, b, n) == 0)
        return n;
    constexpr size_t block = 256;
    size_t i = 0;
    while (n - i >= block && std::memcmp(a + i, b + i, block) == 0)
        i += block;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

namespace {

struct lookahead {
    std::array<uint8_t, lookahead_size> bytes{};
    int count = 0;
};

class comparison {
public:
    comparison(frame::tool_context& ctx, cmp_file& f1, cmp_file& f2, uint32_t origin)
        : ctx_(ctx), file1_(f1), file2_(f2), code_origin_(origin)
    {
    }

    void run();

private:
    // The address of a file position in the memory image, as "%5Xh" shows it.
    uint32_t address(uint32_t pos) const { return pos + code_origin_; }
    static char printable(uint8_t c) { return c >= 0x20 && c <= 0x7E ? static_cast<char>(c) : ' '; }

    uint32_t pass_equal_pairs();
    void list_difference(uint32_t at1, uint8_t b1, uint32_t at2, uint8_t b2);
    bool resync();
    lookahead read_lookahead(const cmp_file& f) const;
    bool list_excess(cmp_file& f, int count, bool is_file1);

    frame::tool_context& ctx_;
    cmp_file& file1_;
    cmp_file& file2_;
    const uint32_t code_origin_;
    int diff_run_ = 0;
    int last_diff_ = 0;
    bool heading_due_ = true;
    frame::line_text line_;  // the row being built
    frame::line_builder& start_line() { return line_.start(frame::report_rules(ctx_)); }
};

// Equal pairs write nothing and only end a run of differences; where both
// windows hold the next bytes they are passed over a block at a time.
uint32_t comparison::pass_equal_pairs()
{
    const uint32_t n = std::min(file1_.input.held_from(file1_.pos), file2_.input.held_from(file2_.pos));
    if (n == 0)
        return 0;
    const uint32_t same = static_cast<uint32_t>(
        equal_prefix(file1_.input.span(file1_.pos, n), file2_.input.span(file2_.pos, n), n));
    file1_.pos += same;
    file2_.pos += same;
    return same;
}

void comparison::list_difference(uint32_t at1, uint8_t b1, uint32_t at2, uint8_t b2)
{
    const int diff = std::abs(int{b2} - int{b1});
    if (heading_due_) {
        frame::put_line(ctx_, "Address1  ch  File1  File2  ch  Address2  difference");
        frame::put_line(ctx_, "--------  --  -----  -----  --  --------  ----------");
        heading_due_ = false;
    }
    // A difference of the size already listed (an address shifted by the
    // same amount throughout) is listed once.
    if (diff != last_diff_) {
        const auto size = static_cast<unsigned>(diff);
        // "%5Xh    %c   %02Xh    %02Xh    %c   %5Xh    %-3i    %02Xh"
        frame::put_line(ctx_, start_line().hex_right(address(at1), 5).text("h    ").chr(printable(b1))
                                  .text("   ").hex(b1, 2).text("h    ").hex(b2, 2).text("h    ")
                                  .chr(printable(b2)).text("   ").hex_right(address(at2), 5).text("h    ")
                                  .dec_left(size, 3).text("    ").hex(size, 2).text("h"));
        last_diff_ = diff;
    }
}

void comparison::run()
{
    bool different = false;
    for (;;) {
        if (pass_equal_pairs() > 0)
            diff_run_ = 0;
        const uint32_t at1 = file1_.pos;
        const uint8_t b1 = next_byte(file1_);
        if (file1_.at_end)
            break;
        const uint32_t at2 = file2_.pos;
        const uint8_t b2 = next_byte(file2_);
        if (file2_.at_end) {
            if (file1_.length() > file2_.length())
                frame::put_line(ctx_, "File2 shorter than File1");
            return;
        }
        if (b1 == b2) {
            diff_run_ = 0;
            continue;
        }
        list_difference(at1, b1, at2, b2);
        if (++diff_run_ == match_count) {
            diff_run_ = 0;
            if (!resync()) {
                different = true;
                break;
            }
        }
    }
    if (different)
        frame::put_line(ctx_, "Files are different.");
    next_byte(file2_);
    if (!file2_.at_end && file1_.length() < file2_.length())
        frame::put_line(ctx_, "File1 shorter than File2");
}

// The bytes from the start of the differing run on (the look-back), never
// past the compared part of the file.
lookahead comparison::read_lookahead(const cmp_file& f) const
{
    lookahead la;
    const uint32_t back = f.pos > 5 ? 5 : 0;
    const uint32_t from = f.pos - back;
    la.count = static_cast<int>(f.input.read_range(from, la.bytes.data(), la.bytes.size()));
    return la;
}

// The first offset in `in` at which the head of `head` matches, or -1.
int find_head(const lookahead& head, const lookahead& in)
{
    for (int i = 0; i < in.count - match_count; ++i)
        if (head_matches(head.bytes.data(), head.count, in.bytes.data() + i))
            return i;
    return -1;
}

bool comparison::resync()
{
    const lookahead la1 = read_lookahead(file1_);
    const lookahead la2 = read_lookahead(file2_);
    const int extra2 = find_head(la1, la2);
    if (extra2 > 0)
        return list_excess(file2_, extra2, false);
    const int extra1 = find_head(la2, la1);
    if (extra1 > 0)
        return list_excess(file1_, extra1, true);
    return false;
}

// Passes `count` bytes of one file from its position on, listing each in
// that file's columns.
bool comparison::list_excess(cmp_file& f, int count, bool is_file1)
{
    for (int i = 0; i < count; ++i) {
        const uint32_t at = f.pos;
        const uint8_t b = next_byte(f);
        if (f.at_end)
            return false;
        frame::line_builder& line = start_line();
        if (is_file1)  // "%5Xh    %c   %02Xh"
            line.hex_right(address(at), 5).text("h    ").chr(printable(b)).text("   ").hex(b, 2).text("h");
        else  // "                     %02Xh    %c   %5Xh"
            line.text("                     ").hex(b, 2).text("h    ").chr(printable(b)).text("   ")
                .hex_right(address(at), 5).text("h");
        frame::put_line(ctx_, line);
    }
    frame::put_line(ctx_, "");
    return true;
}

}  // namespace

void compare_files(frame::tool_context& ctx, cmp_file& file1, cmp_file& file2, uint32_t code_origin)
{
    comparison(ctx, file1, file2, code_origin).run();
}

}  // namespace vx4comp
