// The listing scanner.  A statement is a code line, alone or after one or
// two comment lines; its tokens are recorded under the address given in
// the code line's address comment (";" and five or more hex digits).
#include "listing_scanner.h"

#include <array>

#include "frame/ascii.h"
#include "frame/hex_reader.h"
#include "frame/tool_context.h"
#include "keyword_table.h"

namespace vx4xref {
namespace {

using delimiter_set = std::array<bool, 256>;

constexpr delimiter_set make_delimiters(std::string_view chars)
{
    delimiter_set set{};
    for (char c : chars)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

// A label ends at its colon; after it the colon is part of a token.
constexpr delimiter_set first_delimiters = make_delimiters(": \t\n");
constexpr delimiter_set later_delimiters = make_delimiters(", ()[]+-\t\n");

// White space as isspace sees it in the C locale.
bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// ';' and a second character that is neither a blank nor 'A'.
bool is_comment_line(std::string_view line)
{
    if (line.empty() || line[0] != ';')
        return false;
    const char second = line.size() > 1 ? line[1] : '\0';
    return second != ' ' && second != 'A';
}

bool is_address_comment(std::string_view token)
{
    if (token.size() < 6 || token[0] != ';')
        return false;
    for (size_t i = 1; i <= 5; ++i)
        if (!frame::is_hex_digit(token[i]))
            return false;
    return true;
}

// The hex digits after the ';', as a 32-bit "%lX" reads them: a value too
// large for 32 bits comes out as all ones, which marks no address.
uint32_t address_value(std::string_view token)
{
    uint64_t value = 0;
    for (size_t i = 1; i < token.size() && frame::is_hex_digit(token[i]); ++i) {
        value = value * 16 + frame::hex_value(token[i]);
        if (value > no_address)
            return no_address;
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

listing_scanner::listing_scanner(listing_file& listing, const scan_settings& settings, xref_index& index,
                                 std::ostream& console)
    : listing_(listing), settings_(settings), index_(index), console_(console)
{
    tokens_.reserve(64);
    pending_.reserve(held_statements * 8);
}

bool listing_scanner::read_line(std::string_view& line)
{
    if (!listing_.read_line(line))
        return false;
    ++line_count_;
    return true;
}

void listing_scanner::scan_listing()
{
    for (;;) {
        cur_addr_ = no_address;
        tokens_.clear();
        std::string_view first;
        while (line_count_ < settings_.begin_line && read_line(first)) {
        }
        // Tested before the statement is read: the statement that begins
        // on the line after the end line is still scanned.
        if (line_count_ > settings_.end_line)
            break;
        if (line_count_ > 0 && line_count_ % 100 == 0)
            console_ << progress_.start(frame::line_rules{}).text("\nLINE: ").dec(line_count_, 8).view();
        // A statement's lines stay where they are while it is read: when
        // they might not all be at hand, the symbols held so far are
        // recorded and more of the listing is read first.
        if (!listing_.at_hand(3)) {
            record_held();
            listing_.read_more();
        }
        if (!read_line(first))
            break;
        if (first.starts_with(";-"))
            continue;
        std::string_view code = first;
        if (is_comment_line(first)) {
            if (settings_.comment_mode & 1)
                collect_comment(first);
            std::string_view second;
            if (!read_line(second))
                break;
            code = second;
            if (is_comment_line(second)) {
                if (settings_.comment_mode & 2)
                    collect_comment(second);
                std::string_view third;
                if (!read_line(third))
                    break;
                code = third;
            }
        }
        scan_code_line(code);
        record_tokens();
    }
    record_held();
    listing_.close();
}

void listing_scanner::collect_comment(std::string_view line)
{
    // Only a newline is taken off: a comment cut at the buffer's end, or
    // the last line of a listing without one, keeps its last character.
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    line.remove_prefix(1);
    while (!line.empty() && is_white(line.front()))
        line.remove_prefix(1);
    tokens_.push_back({line, false});
}

void listing_scanner::scan_code_line(std::string_view line)
{
    // Cut as strtok cuts: each token ends at a delimiter, which is used up.
    const delimiter_set* delimiters = &first_delimiters;
    bool db_line = false;
    size_t pos = 0;
    while (pos < line.size()) {
        const delimiter_set& delim = *delimiters;
        while (pos < line.size() && delim[static_cast<unsigned char>(line[pos])])
            ++pos;
        if (pos == line.size())
            break;
        const size_t start = pos;
        while (pos < line.size() && !delim[static_cast<unsigned char>(line[pos])])
            ++pos;
        const std::string_view text = line.substr(start, pos - start);
        if (pos < line.size())
            ++pos;
        delimiters = &later_delimiters;

        if (!tokens_.empty() && is_address_comment(text)) {
            cur_addr_ = address_value(text);
            return;
        }
        if (text == "DB") {
            db_line = true;  // the data after DB is never recorded
            continue;
        }
        if (db_line || settings_.comment_mode == comments_only || text.size() <= 4)
            continue;
        tokens_.push_back({text, text.size() == 5 && frame::is_digit(text[0])});
    }
}

void listing_scanner::record_tokens()
{
    if (cur_addr_ == no_address)
        return;
    const size_t before = pending_.size();
    for (const token& t : tokens_) {
        if (!is_symbol(t.text))
            continue;
        // Made in its place in pending_: a copy of the whole record right
        // after its fields were written would wait for those writes.
        occurrence& o = pending_.emplace_back();
        o.text = t.text;
        o.zero_first = t.zero_first;
        o.address = cur_addr_;
        if (t.zero_first) {
            // So that 1234h sorts among the numbers written as 01234h.
            o.widened = {'0', t.text[0], t.text[1], t.text[2], t.text[3], t.text[4]};
        }
        o.hash = xref_index::hash_of(o.name());
    }
    if (pending_.size() > before && ++held_ == held_statements)
        record_held();
}

void listing_scanner::record_held()
{
    for (const occurrence& o : pending_)
        index_.preload(o.hash);
    for (const occurrence& o : pending_)
        index_.add_occurrence(o.name(), o.hash, o.address);
    pending_.clear();
    held_ = 0;
}

}  // namespace vx4xref
