// The data listing: stretches, items, runs, word tables and their lines.
#include "listing_walk.h"

namespace vx4data {

namespace {

const char blank_label[] = "        ";

// Upper-case hexadecimal with at least `digits` digits, as "%0*X" writes it.
void append_hex(std::string& text, uint32_t value, int digits)
{
    char buffer[8];
    int n = 0;
    do {
        buffer[n++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = n; pad < digits; ++pad)
        text += '0';
    while (n > 0)
        text += buffer[--n];
}

// Hexadecimal operands begin with a digit: 9Fh, 0A0h, 9FFFh, 0A000h.
void append_byte_operand(std::string& text, int byte)
{
    append_hex(text, static_cast<uint32_t>(byte), byte < 0xA0 ? 2 : 3);
    text += 'h';
}

void append_word_operand(std::string& text, uint32_t word)
{
    append_hex(text, word, word < 0xA000 ? 4 : 5);
    text += 'h';
}

}  // namespace

listing_walk::listing_walk(frame::tool_context& ctx, extraction& x)
    : ctx_(ctx), x_(x), cur_pos_(x.region_start), line_label_(blank_label), next_label_(blank_label)
{
    operand_.reserve(80);
    line_.reserve(200);
}

void list_region(frame::tool_context& ctx, extraction& x)
{
    listing_walk walk(ctx, x);
    walk.list_region();
}

void listing_walk::list_region()
{
    next_label_ = blank_label;
    auto entry = x_.labels.begin();
    char kind = 0;
    while (kind != end_marker) {
        at_end_ = false;
        line_label_ = next_label_;
        // A byte label means nothing where every item is a word: the
        // stretch runs on to the next entry.
        while (entry != x_.labels.end() && entry->second == 'X' && word_mode())
            ++entry;
        if (entry == x_.labels.end())
            return;
        kind = entry->second;
        if (kind == end_marker) {
            stretch_end_ = entry->first - 1;
            next_label_ = blank_label;
        } else {
            stretch_end_ = entry->first;
            next_label_.assign(1, kind);
            append_hex(next_label_, entry->first + x_.code_origin, 5);
            next_label_ += "  ";
        }
        ++entry;
        clear_known_ = false;
        while (!at_end_)
            item_turn();
    }
}

void listing_walk::item_turn()
{
    item_is_word_ = false;
    if (!word_mode() && !word_label()) {
        if (try_dup_run() || try_word_table())
            return;
        if (x_.data_filter && !filter_probe())
            return;
        text_path();
        return;
    }
    text_len_ = 0;
    item_count_ = 0;
    item_start_ = cur_pos_;
    const int x = read_byte();
    last_char_ = x;
    if (at_end_)
        return;
    byte_or_word(x);
}

void listing_walk::text_path()
{
    text_len_ = 0;
    item_count_ = 0;
    item_start_ = cur_pos_;
    int x = read_byte();
    last_char_ = x;
    if (at_end_)
        return;
    if (x_.data_mode != 1) {
        operand_.assign(1, '"');
        bool own_dollar = false;
        while (plain_char(x) && !at_end_) {
            operand_ += static_cast<char>(x);
            if (x == '$') {
                ++text_len_;
                own_dollar = true;
                break;
            }
            x = read_byte();
            last_char_ = x;
            if (++text_len_ == 48)
                break;
        }
        if (text_len_ > 0) {
            operand_ += '"';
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
            text_len_ = 0;
            item_bytes_[0] = static_cast<uint8_t>(x);
            item_start_ = cur_pos_ - 1;
        }
    }
    item_count_ = 1;
    if (x_.data_filter)
        return;  // the filter lists no lone bytes
    byte_or_word(x);
}

void listing_walk::byte_or_word(int x)
{
    const bool forced = word_mode() || word_label();
    uint32_t word = 0;
    if ((!printable(x) && x_.data_mode != 1) || forced) {
        const int y = read_byte();
        if (!at_end_) {
            if (forced || !printable(y)) {
                word = static_cast<uint32_t>(x) + 256 * static_cast<uint32_t>(y);
                item_is_word_ = true;
                last_char_ = static_cast<int>(word);
            } else {
                --cur_pos_;
                --item_count_;
            }
        }
    }
    operand_.clear();
    if (!item_is_word_) {
        if (plain_char(x)) {
            operand_ += '"';
            operand_ += static_cast<char>(x);
            operand_ += '"';
        } else {
            item_count_ = 0;
            append_byte_operand(operand_, x);
        }
    } else if (x_.data_mode == 4 || line_label_[0] == 'Y') {
        operand_ = "Offset X";
        append_hex(operand_, word, 5);
    } else {
        append_word_operand(operand_, word);
    }
    emit_item();
}

bool listing_walk::try_dup_run()
{
    item_is_word_ = false;
    const uint32_t s = cur_pos_;
    item_start_ = s;
    if (x_.no_dups || x_.data_mode == 1)
        return false;
    const int a = read_byte();
    int matched = 0;
    while (matched < 7 && !at_end_) {
        if (read_byte() != a || at_end_)
            break;
        ++matched;
    }
    if (matched < 7) {
        at_end_ = false;
        cur_pos_ = s;
        item_count_ = 0;
        return false;
    }
    int n = 8;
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
    text_len_ = 0;
    emit_item();
    return true;
}

bool listing_walk::try_word_table()
{
    if (x_.data_mode == 3)
        return false;
    const uint32_t s = cur_pos_;
    item_count_ = 0;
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
        if (lo != b0 && hi != b1) {
            cur_pos_ -= 2;
            break;
        }
        operand_.clear();
        append_word_operand(operand_, static_cast<uint32_t>(lo) + 256 * static_cast<uint32_t>(hi));
        emit_item();
        if (try_dup_run())
            break;
    }
    return true;
}

void listing_walk::gap_line()
{
    if (last_end_ + 1 < item_start_) {
        std::string empty;
        write(empty);
    }
    last_end_ = cur_pos_;
}

void listing_walk::emit_item()
{
    if (line_label_[0] == 'Y')
        line_label_[0] = 'W';  // a -Y label is named like a -W label
    std::string& line = line_;
    line.assign(line_label_);
    if (line.size() < 8)
        line.append(8 - line.size(), ' ');
    line_label_ = blank_label;
    line += item_is_word_ ? "DW      " : "DB      ";
    if (text_len_ <= 22) {
        line += operand_;
        if (operand_.size() < 24)
            line.append(24 - operand_.size(), ' ');
    } else {
        // A long text stands between empty lines, its comment on a line
        // of its own below.
        if (x_.data_filter)
            gap_line();
        last_end_ = cur_pos_;
        std::string empty;
        write(empty);
        line += operand_;
        write(line);
        write(empty);
        line.assign(40, ' ');
    }
    line += ';';
    append_hex(line, item_start_ - x_.segment_base() + x_.data_seg + x_.code_origin - x_.base_seg, 5);
    line += "  ";
    if (item_count_ == 1 || item_count_ == 2)
        for (uint32_t i = 0; i < item_count_; ++i)
            append_hex(line, item_bytes_[i], 2);
    if (item_is_word_) {
        line.append(16, ' ');
        for (int i = 0; i < 2; ++i)
            line += printable(item_bytes_[i]) ? static_cast<char>(item_bytes_[i]) : '_';
    }
    if (x_.data_filter)
        gap_line();
    write(line);
}

}  // namespace vx4data
