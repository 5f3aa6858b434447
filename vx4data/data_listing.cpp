// The data listing: stretches, items, runs, word tables and their lines.
#include "listing_walk.h"

#include <cstring>

#include "frame/hex_text.h"
#include "frame/line_writer.h"

namespace vx4data {

namespace {

// Hexadecimal operands begin with a digit: 9Fh, 0A0h, 9FFFh, 0A000h.
void append_byte_operand(std::string& text, int byte)
{
    frame::append_hex(text, static_cast<uint32_t>(byte), byte < 0xA0 ? 2 : 3);
    text += 'h';
}

}  // namespace

// Lines are collected into batches unless the output is the console and `ctx.io.keys` is set; then
// each line is written as soon as it is built.
listing_walk::listing_walk(frame::tool_context& ctx, extraction& job)
    : ctx_(ctx), extraction_(job), cur_pos_(job.region_start), batching_(!(ctx.on_console() && ctx.io.keys))
{
    operand_.reserve(80);
    line_.reserve(256 * 128);
}

void list_region(frame::tool_context& ctx, extraction& job)
{
    // Up to 255 lines can still be waiting in `line_` when the walk returns, so the flush has to
    // come last.
    listing_walk walk(ctx, job);
    walk.list_region();
    walk.flush_lines();
}

void listing_walk::write_line(const char* text, size_t size)
{
    if (!batching_) {
        line_.assign(text, size);
        frame::put_compressed_line(ctx_, line_);
        return;
    }
    // Newlines stand between the lines of a batch and none follows the last, just as a single
    // unbatched line is passed on without one.
    if (batch_lines_ > 0)
        line_ += '\n';
    line_.append(text, size);
    if (++batch_lines_ >= 256)
        flush_lines();
}

void listing_walk::flush_lines()
{
    if (batch_lines_ > 0) {
        frame::put_compressed_line(ctx_, line_);
        line_.clear();
        batch_lines_ = 0;
    }
}

void listing_walk::write_empty_line() { write_line("", 0); }

void listing_walk::write_built_line(line_builder& line)
{
    const char* text = line.finish();
    write_line(text, line.size());
    line.clear();
}

// Each label entry closes the stretch before it and names the first line of the stretch after it.
// With labels at 10h and 20h, the stretch up to 10h has no name from them, and the one up to 20h
// opens with the label of 10h. That is why the name waits in `next_label_` for one round. If the
// entries run out without an end entry, nothing after the last label is listed.
void listing_walk::list_region()
{
    next_label_.reset();
    const label_list& labels = extraction_.labels;
    auto entry = labels.begin();
    for (bool last = false; !last;) {
        at_end_ = false;
        line_label_ = next_label_;
        // A byte label means nothing where every item is a word: the
        // stretch runs on to the next entry.
        while (entry != labels.end() && entry->second == label_kind::byte && word_mode())
            ++entry;
        if (entry == labels.end())
            return;
        const label_kind kind = entry->second;
        last = kind == label_kind::end;
        if (last) {
            stretch_end_ = entry->first - 1;
            next_label_.reset();
        } else {
            stretch_end_ = entry->first;
            // A label before the region's start would name the first line
            // of the next stretch, at another location: it names nothing.
            if (limit() < cur_pos_)
                next_label_.reset();
            else
                next_label_ = pending_label{kind, entry->first + extraction_.code_origin};
        }
        ++entry;
        // The image's end bounds every stretch, whatever its labels say.
        stop_ = limit() < extraction_.image_size ? limit() : extraction_.image_size;
        // What the filter remembers of its last look-ahead holds only inside one stretch, because
        // the search for a letter stops at the stretch's limit.
        clear_known_ = false;
        // A turn must either move `cur_pos_` on or set `at_end_`; otherwise this loop would not
        // finish.
        while (!at_end_)
            item_turn();
    }
}

void listing_walk::item_turn()
{
    item_is_word_ = false;
    // Runs and tables are tried before texts, since eight equal letters would otherwise be taken
    // for a text. Word mode and word labels skip all three.
    if (!word_mode() && !word_label()) {
        if (try_dup_run() || try_word_table())
            return;
        if (extraction_.data_filter && !filter_probe())
            return;
        text_path();
        return;
    }
    text_len_ = 0;
    item_count_ = 0;
    item_start_ = cur_pos_;
    const int byte = read_byte();
    last_char_ = byte;
    if (at_end_)
        return;
    byte_or_word(byte);
}

void listing_walk::text_path()
{
    text_len_ = 0;
    item_count_ = 0;
    item_start_ = cur_pos_;
    int byte = read_byte();
    last_char_ = byte;
    if (at_end_)
        return;
    if (mode() != listing_mode::all_bytes) {
        operand_.assign(1, '"');
        bool own_dollar = false;
        // The loop reads one byte ahead: for 'A', 'B', 00h it leaves "AB" in the operand, a length
        // of 2 and the 00h in `byte`, which becomes the next item. A '$' ends the text at once, so
        // nothing has been read beyond it.
        while (plain_char(byte) && !at_end_) {
            operand_ += static_cast<char>(byte);
            if (byte == '$') {
                ++text_len_;
                own_dollar = true;
                break;
            }
            byte = read_byte();
            last_char_ = byte;
            if (++text_len_ == 48)
                break;
        }
        if (text_len_ > 0) {
            operand_ += '"';
            operand_form_ = operand_form::quoted;
            // A count of zero keeps `emit_item` from adding hex bytes after a text.
            item_count_ = 0;
            emit_item();
            if (at_end_ || own_dollar)
                return;
            if (text_len_ == 48) {
                // The 49th byte, already read, begins the next turn, even
                // when it is a '$' (which then starts a text of its own).
                --cur_pos_;
                return;
            }
            // The byte that ended the text starts an item of its own: the zero length gives it the
            // short layout, and its position is one back because it has already been read.
            text_len_ = 0;
            item_bytes_[0] = static_cast<uint8_t>(byte);
            item_start_ = cur_pos_ - 1;
        }
    }
    item_count_ = 1;
    if (extraction_.data_filter)
        return;  // the filter lists no lone bytes
    byte_or_word(byte);
}

// An unprintable byte is joined with the next one into a word unless that one is printable: 05h
// 00h gives the word 0005h, while 05h 41h gives the byte 05h and leaves 41h for the next turn.
// Forced words skip these tests. If the limit cuts off the high byte, the low one is listed as a
// byte.
void listing_walk::byte_or_word(int byte)
{
    const bool forced = word_mode() || word_label();
    uint32_t word = 0;
    if ((!printable(byte) && mode() != listing_mode::all_bytes) || forced) {
        const int high = read_byte();
        if (!at_end_) {
            if (forced || !printable(high)) {
                word = static_cast<uint32_t>(byte) + 256 * static_cast<uint32_t>(high);
                item_is_word_ = true;
                last_char_ = static_cast<int>(word);
            } else {
                --cur_pos_;
                --item_count_;
            }
        }
    }
    if (!item_is_word_) {
        if (plain_char(byte)) {
            operand_.assign(1, '"');
            operand_ += static_cast<char>(byte);
            operand_ += '"';
            operand_form_ = operand_form::quoted;
        } else {
            // The operand already shows the value in hex, so the comment does not repeat it; a
            // quoted character keeps its count and gets its hex code there.
            item_count_ = 0;
            set_byte_operand(byte);
        }
    } else if (mode() == listing_mode::all_offsets || offset_label()) {
        operand_ = "Offset X";
        frame::append_hex(operand_, word, 5);
        operand_form_ = operand_form::other;
    } else {
        set_word_operand(word);
    }
    emit_item();
}

bool listing_walk::find_dup_run()
{
    const uint32_t s = cur_pos_;
    const int a = read_byte();
    int matched = 0;
    while (matched < 7 && !at_end_) {
        if (read_byte() != a || at_end_)
            break;
        ++matched;
    }
    // Fewer than eight equal bytes are no run. Position and end flag are put back so that the same
    // bytes can be tried as something else.
    if (matched < 7) {
        at_end_ = false;
        cur_pos_ = s;
        item_count_ = 0;
        return false;
    }
    int n = 8;
    // A run is cut at 256: of 300 equal bytes, 256 go on this line and the other 44 are left for a
    // later one.
    while (n < 256) {
        const int b = read_byte();
        if (at_end_)
            break;
        --item_count_;
        if (b != a) {
            --cur_pos_;
            break;
        }
        ++n;
    }
    operand_.clear();
    operand_ += std::to_string(n);
    // The count is padded to three places, so that DUP stands in the same column for 8, 64 and
    // 256.
    operand_.append(n < 10 ? 2 : n < 100 ? 1 : 0, ' ');
    if (plain_char(a)) {
        item_count_ = 1;
        item_bytes_[0] = static_cast<uint8_t>(a);
        operand_ += " DUP(\"";
        operand_ += static_cast<char>(a);
        operand_ += "\")";
    } else {
        item_count_ = 0;
        operand_ += " DUP(";
        append_byte_operand(operand_, a);
        operand_ += ')';
    }
    operand_form_ = operand_form::other;
    text_len_ = 0;
    emit_item();
    return true;
}

// Five words in a row that all share their low byte, or all share their high byte, open a table:
// 0110h, 0134h, 015Ah, 0170h, 0192h share the high byte 01h. Fewer than five words before the
// limit are refused, with the position restored.
bool listing_walk::find_word_table()
{
    const uint32_t s = cur_pos_;
    const int b0 = read_byte();
    if (at_end_)
        return false;  // the stretch is used up: the turn loop ends it
    const int b1 = read_byte();
    if (at_end_) {
        at_end_ = false;
        cur_pos_ = s;
        item_count_ = 0;
        return false;
    }
    int low_matches = 0, high_matches = 0;
    for (int i = 0; i < 4 && !at_end_; ++i) {
        const int lo = read_byte();
        if (at_end_)
            break;
        const int hi = read_byte();
        if (at_end_)
            break;
        low_matches += lo == b0;
        high_matches += hi == b1;
    }
    cur_pos_ = s;
    item_count_ = 0;
    if (at_end_) {
        at_end_ = false;
        return false;
    }
    if (low_matches < 4 && high_matches < 4)
        return false;
    for (;;) {
        text_len_ = 0;
        item_is_word_ = true;
        item_start_ = cur_pos_;
        item_count_ = 0;
        const int lo = read_byte();
        if (at_end_)
            break;
        const int hi = read_byte();
        if (at_end_) {
            // Half a word before the limit: the next turn lists it as a byte.
            --cur_pos_;
            at_end_ = false;
            break;
        }
        // A later word need match the first in only one half, whichever it is. The first word
        // matches itself, so an accepted table lists at least one word and moves the position on.
        if (lo != b0 && hi != b1) {
            cur_pos_ -= 2;
            break;
        }
        set_word_operand(static_cast<uint32_t>(lo) + 256 * static_cast<uint32_t>(hi));
        emit_item();
        if (try_dup_run())
            break;
    }
    return true;
}

void listing_walk::gap_line()
{
    // One byte of distance is tolerated: after a `last_end_` of 20h, an item at 21h follows
    // directly and one at 22h gets an empty line first.
    if (last_end_ + 1 < item_start_)
        write_empty_line();
    last_end_ = cur_pos_;
}

// The caller must have set the operand with its form, the item's start, count and word flag, and
// the text length. The label is cleared once written, so only the first line of a stretch carries
// it.
void listing_walk::emit_item()
{
    // A builder of its own, whose counters can stay in registers.
    // The walk compresses its lines as it builds them.
    line_builder line(ctx_.tab_spacing);
    // The label field: the label's name (its kind's letter and at least
    // five digits) and two spaces, or eight spaces.
    if (line_label_) {
        // A -Y label is named like a -W label.
        const label_kind named = line_label_->kind == label_kind::offset ? label_kind::word : line_label_->kind;
        char name[1 + frame::max_hex_digits];
        name[0] = static_cast<char>(named);
        line.add_word(name, 1 + frame::put_hex(name + 1, line_label_->address, 5));
        line.add_spaces(2);
        line_label_.reset();
    } else {
        line.add_spaces(8);
    }
    line.add_word(item_is_word_ ? "DW" : "DB", 2);
    line.add_spaces(6);
    size_t operand_size = operand_.size();
    switch (operand_form_) {
    case operand_form::quoted:
        // `operand_` includes its quotes; they are left out here but still count in
        // `operand_size`.
        line.add_quoted(operand_.data() + 1, operand_.size() - 2);
        break;
    case operand_form::number:
        line.add_hex(number_, number_digits_);
        line.add_word("h", 1);
        operand_size = static_cast<size_t>(number_digits_) + 1;
        break;
    case operand_form::other:
        line.add_chars(operand_.data(), operand_.size());
        break;
    }
    // 22 characters and two quotes just fill the 24-column operand field. Operands other than
    // texts have a length of 0 and take this branch.
    if (text_len_ <= 22) {
        if (operand_size < 24)
            line.add_spaces(static_cast<uint32_t>(24 - operand_size));
    } else {
        // A long text stands between empty lines, its comment on a line
        // of its own below.
        if (extraction_.data_filter)
            gap_line();
        last_end_ = cur_pos_;
        write_empty_line();
        write_built_line(line);
        write_empty_line();
        // 40 is the sum of the fields before the comment: 8 for the label, 2 for DB, 6 spaces and
        // 24 for the operand.
        line.add_spaces(40);
    }
    line.add_word(";", 1);
    line.add_hex(item_start_ - extraction_.segment_base() + extraction_.data_seg + extraction_.code_origin - extraction_.base_seg, 5);
    line.add_spaces(2);
    if (item_count_ == 1 || item_count_ == 2)
        for (uint32_t i = 0; i < item_count_; ++i)
            line.add_hex(item_bytes_[i], 2);
    if (item_is_word_) {
        line.add_spaces(16);
        // The two bytes appear as characters in the order they were read, so 41h 00h shows as
        // "A_".
        for (size_t i = 0; i < 2; ++i)
            line.add_char(printable(item_bytes_[i]) ? static_cast<char>(item_bytes_[i]) : '_');
    }
    // After a long text `last_end_` is already up to date, so this second call adds no empty line.
    if (extraction_.data_filter)
        gap_line();
    write_built_line(line);
}

}  // namespace vx4data
