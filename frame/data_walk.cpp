// The data listing: stretches, items, runs, word tables and their lines.
#include "data_walk.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace frame {

data_walk::data_walk(data_region& job, const line_rules& rules, bool line_by_line, line_sink sink)
    : extraction_(job),
      sink_(std::move(sink)),
      mode_(job.data_mode),
      no_dups_(job.no_dups),
      data_filter_(job.data_filter),
      cur_pos_(job.region_start),
      rules_(rules),
      batch_(new char[batch_capacity]),
      flush_from_(line_by_line ? 0 : batch_capacity - line_room),
      address_offset_(job.data_seg + job.code_origin - job.base_seg - job.segment_base())
{
    char text[line_room];
    plain_heads_ = line_builder(text, sizeof text, rules_).pad(8).word("DB").pad(6).to_piece(plain_db_) &&
                   line_builder(text, sizeof text, rules_).pad(8).word("DW").pad(6).to_piece(plain_dw_);
}

void data_walk::end_line(size_t size)
{
    batch_size_ += size;
    batch_[batch_size_++] = '\n';
    // The next line must find room for the longest line and its end.
    if (batch_size_ >= flush_from_)
        flush_lines();
}

void data_walk::flush_lines()
{
    if (batch_size_ > 0) {
        sink_(std::string_view(batch_.get(), batch_size_));
        batch_size_ = 0;
    }
}

void data_walk::list_region()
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
        clear_known_ = false;
        while (!at_end_)
            item_turn();
    }
}

void data_walk::list_stretch(uint32_t from, uint32_t to, std::optional<label_kind> label)
{
    cur_pos_ = from;
    stretch_end_ = to - extraction_.segment_base();
    stop_ = to < extraction_.image_size ? to : extraction_.image_size;
    line_label_.reset();
    if (label)
        line_label_ = pending_label{*label, from - extraction_.segment_base() + extraction_.code_origin};
    next_label_.reset();
    clear_known_ = false;
    at_end_ = false;
    while (!at_end_)
        item_turn();
    flush_lines();
}

void data_walk::item_turn()
{
    item_is_word_ = false;
    if (!word_mode() && !word_label()) {
        // Found once for both probes and the text.  A probe that fails has
        // read only bytes among these, so the window has not moved and they
        // stay where they are; the filter may move the walk on, though.
        const uint8_t* ahead = window_span(max_text + 1u);
        if (try_dup_run(ahead) || try_word_table(ahead))
            return;
        if (data_filter_) {
            if (filter_probe())
                text_path();
            return;
        }
        text_path(ahead);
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

void data_walk::text_path(const uint8_t* ahead)
{
    text_len_ = 0;
    item_count_ = 0;
    item_start_ = cur_pos_;
    if (mode() != listing_mode::all_bytes) {
        if (const uint8_t* b = ahead ? ahead : window_span(max_text + 1u)) {
            text_path_in_window(b);
            return;
        }
    }
    int byte = read_byte();
    last_char_ = byte;
    if (at_end_)
        return;
    if (mode() != listing_mode::all_bytes) {
        bool own_dollar = false;
        while (plain_char(byte) && !at_end_) {
            quoted_[static_cast<size_t>(text_len_)] = static_cast<char>(byte);
            if (byte == '$') {
                ++text_len_;
                own_dollar = true;
                break;
            }
            byte = read_byte();
            last_char_ = byte;
            if (++text_len_ == max_text)
                break;
        }
        if (text_len_ > 0) {
            quoted_size_ = static_cast<size_t>(text_len_);
            operand_form_ = operand_form::quoted;
            item_count_ = 0;
            emit_line();
            if (at_end_ || own_dollar)
                return;
            if (text_len_ == max_text) {
                // The 49th byte, already read, begins the next turn, even
                // when it is a '$' (which then starts a text of its own).
                --cur_pos_;
                return;
            }
            text_len_ = 0;
            item_bytes_[0] = static_cast<uint8_t>(byte);
            item_start_ = cur_pos_ - 1;
        }
    }
    item_count_ = 1;
    if (data_filter_)
        return;  // the filter lists no lone bytes
    byte_or_word(byte);
}

// The same, all the bytes it may look at lying in the window from `b` on.
// It leaves the walk as the reading byte by byte above does.
void data_walk::text_path_in_window(const uint8_t* b)
{
    constexpr uint32_t longest = max_text;
    uint32_t length = 0;
    bool own_dollar = false;
    while (length < longest && plain_char(b[length])) {
        if (b[length++] == '$') {
            own_dollar = true;
            break;
        }
    }
    // The byte after the text is read too, unless the text ended in '$'.
    const uint32_t read = own_dollar ? length : length + 1;
    cur_pos_ += read;
    const int byte = b[read - 1];
    last_char_ = byte;
    if (length > 0) {
        std::memcpy(quoted_.data(), b, longest);
        text_len_ = static_cast<int>(length);
        quoted_size_ = length;
        operand_form_ = operand_form::quoted;
        item_count_ = 0;
        emit_line();
        if (own_dollar)
            return;
        if (length == longest) {
            --cur_pos_;  // the 49th byte begins the next turn
            return;
        }
        text_len_ = 0;
        item_start_ = cur_pos_ - 1;
    }
    item_bytes_[0] = static_cast<uint8_t>(byte);
    item_count_ = 1;
    if (data_filter_)
        return;  // the filter lists no lone bytes
    byte_or_word(byte);
}

void data_walk::byte_or_word(int byte)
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
            set_quoted_char(byte);
        } else {
            item_count_ = 0;
            set_byte_operand(byte);
        }
    } else if (mode() == listing_mode::all_offsets || offset_label()) {
        operand_form_ = operand_form::offset;
        number_ = word;
    } else {
        set_word_operand(word);
    }
    emit_line();
}

bool data_walk::find_dup_run()
{
    const uint32_t s = cur_pos_;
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
    operand_form_ = operand_form::dup;
    dup_count_ = static_cast<uint32_t>(n);
    number_ = static_cast<uint32_t>(a);
    if (plain_char(a)) {
        item_count_ = 1;
        item_bytes_[0] = static_cast<uint8_t>(a);
    } else {
        item_count_ = 0;
    }
    text_len_ = 0;
    emit_line();
    return true;
}

bool data_walk::find_word_table()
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
        if (lo != b0 && hi != b1) {
            cur_pos_ -= 2;
            break;
        }
        set_word_operand(static_cast<uint32_t>(lo) + 256 * static_cast<uint32_t>(hi));
        emit_line();
        if (try_dup_run())
            break;
    }
    return true;
}

void data_walk::gap_line()
{
    if (last_end_ + 1 < item_start_)
        write_empty_line();
    last_end_ = cur_pos_;
}

// "%-8s%-8s" of the label field and DB or DW, then the operand, padded to
// 24 columns ("%-24s") when it is a short form's.
void data_walk::put_head(line_builder& line)
{
    uint32_t operand_column;
    // The label field: "%c%05lX  " of the label's kind letter (a -Y label
    // is named like a -W label) and its address, or eight spaces.
    if (line_label_) {
        const label_kind named = line_label_->kind == label_kind::offset ? label_kind::word : line_label_->kind;
        line.word(static_cast<char>(named)).hex5(line_label_->address).pad(2);
        line_label_.reset();
        line.word(item_is_word_ ? "DW" : "DB").pad(6);
        operand_column = line.column();
        put_operand(line, line.reserve<max_operand_fields>());
    } else if (plain_heads_) {
        // "%-8s%-8s" of "" and DB or DW, from the line's start.
        operand_column = 16;
        put_operand(line, line.reserve<line_piece::most + max_operand_fields>().start_with(
                              item_is_word_ ? plain_dw_ : plain_db_));
    } else {
        line.pad(8).word(item_is_word_ ? "DW" : "DB").pad(6);
        operand_column = line.column();
        put_operand(line, line.reserve<max_operand_fields>());
    }
    if (text_len_ <= 22)
        line.pad_to(operand_column + 24);
}

template <size_t Left>
void data_walk::put_operand(line_builder& line, frame::fixed_fields<Left>&& fields)
{
    switch (operand_form_) {
    case operand_form::quoted:  // "\"%s\""
        std::move(fields).quoted(quoted_, quoted_size_);
        break;
    case operand_form::number:  // "%0*Xh"
        if (number_digits_ <= 3)
            std::move(fields).zero_if(number_digits_ == 3).hex2(number_).word('h');
        else
            std::move(fields).zero_if(number_digits_ == 5).hex4(number_).word('h');
        break;
    case operand_form::offset:  // "Offset X%05X"
        line.word("Offset").pad(1).word('X').hex5(number_);
        break;
    case operand_form::dup: {  // "%-3i DUP(\"%c\")", "%-3i DUP(%02Xh)" or "%-3i DUP(%03Xh)"
        char count[4];  // a run holds at most 256 bytes
        const char* count_end = std::to_chars(count, count + sizeof count, dup_count_).ptr;
        const uint32_t count_column = line.column();
        line.word(std::string_view(count, static_cast<size_t>(count_end - count))).pad_to(count_column + 4);
        line.word("DUP(");
        if (plain_char(static_cast<int>(number_))) {
            const char byte = static_cast<char>(number_);
            line.quoted(&byte, 1);
        } else {
            line.hex(number_, number_ < 0xA0 ? 2 : 3).word('h');
        }
        line.word(')');
        break;
    }
    }
}

// ";%05lX  " of the item's address, "%02X" of each of its bytes when it has
// one or two, and for a DW "%16s%c%c" of one space and its two bytes as
// characters.
void data_walk::put_comment(line_builder& line)
{
    const bool at_comment_column = line.column() == comment_column;
    auto tail = line.reserve<1 + 8 + decltype(tail_form::text)::most>().word(';').hex5(item_start_ + address_offset_);
    if (at_comment_column) {
        if (line.column() != tail_forms_column_)
            make_tail_forms(line.column());
        if (const tail_form* form = item_tail_form()) {
            char* at = std::move(tail).add(form->text);
            if (item_count_ >= 1)
                line_builder::write_hex2(at + form->bytes_at, item_bytes_[0]);
            if (item_is_word_) {
                line_builder::write_hex2(at + form->bytes_at + 2, item_bytes_[1]);
                at[form->chars_at] = shown_char(item_bytes_[0]);
                at[form->chars_at + 1] = shown_char(item_bytes_[1]);
            }
            return;
        }
    }
    // Spaces wait in `spaces` until the next character that is not one
    // ends their run, or the line ends.
    uint32_t spaces = 2;
    if (item_count_ == 1 || item_count_ == 2) {
        line.pad(spaces);
        spaces = 0;
        if (item_count_ == 1)
            line.hex2(item_bytes_[0]);
        else
            line.hex2(item_bytes_[0]).hex2(item_bytes_[1]);
    }
    if (item_is_word_) {
        spaces += 16;
        for (size_t i = 0; i < 2; ++i) {
            // A space shown lengthens the run; after a double quote a lone
            // space stays a space either way.
            const char shown = shown_char(item_bytes_[i]);
            if (shown == ' ') {
                ++spaces;
                continue;
            }
            line.pad(spaces).word(shown);
            spaces = 0;
        }
    }
    line.pad(spaces);
}

// The three forms as put_comment builds the rest of a comment field by
// field from `column` on.
void data_walk::make_tail_forms(uint32_t column)
{
    tail_forms_column_ = column;
    tail_forms_fit_ = true;
    for (int kind = no_bytes; kind <= word_and_chars; ++kind) {
        tail_form& form = tail_forms_[static_cast<size_t>(kind)];
        char text[line_room];
        line_builder line(text, sizeof text, rules_, column);
        line.pad(2);
        if (kind != no_bytes) {
            form.bytes_at = line.finish();
            line.word(kind == one_byte ? "00" : "0000");
        }
        if (kind == word_and_chars) {
            line.pad(16);
            form.chars_at = line.finish();
            line.word("__");
        }
        tail_forms_fit_ = tail_forms_fit_ && line.to_piece(form.text);
    }
}

// A listing line: "%-8s%-8s%-24s;%05lX  " of the label field, DB or DW,
// the operand and the item's address; then "%02X" of each of the item's
// bytes when it has one or two; then for a DW "%16s%c%c" of one space and
// the word's bytes as characters ('_' for those that are not printable).
// A text of more than 22 characters stands between empty lines instead,
// as "%-8s%-8s%s", with its comment on a line of its own below, after 40
// spaces.
void data_walk::emit_line()
{
    if (data_filter_)
        gap_line();
    if (text_len_ <= 22) {
        line_builder line = begin_line();
        put_head(line);
        put_comment(line);
        end_line(line.finish());
        return;
    }
    last_end_ = cur_pos_;
    write_empty_line();
    line_builder head = begin_line();
    put_head(head);
    end_line(head.finish());
    write_empty_line();
    line_builder comment = begin_line();
    comment.pad_to(40);
    put_comment(comment);
    end_line(comment.finish());
}

}  // namespace frame
