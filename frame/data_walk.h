// The data-listing walk: stretches between labels, one item a turn, the
// probes for runs and word tables, the probable-data filter, and the line
// of each item.  The data extractor lists its region with it; the program
// listing lists each of its data stretches with it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "data_region.h"
#include "line_builder.h"

namespace frame {

// Takes a batch of whole lines, each with its line end.
using line_sink = std::function<void(std::string_view)>;

class data_walk {
public:
    // Lines are built by `rules` (which must outlive the walk) and handed
    // to `sink` in batches, or one by one when `line_by_line`.
    data_walk(data_region& job, const line_rules& rules, bool line_by_line, line_sink sink);

    // The region from its start, through the label list.
    void list_region();

    // The image positions `from` to `to` (exclusive) as one stretch, as the
    // region's stretches are listed, its first line labelled when `label`
    // is given (the label names the position's address); the lines are
    // handed on before it returns.
    void list_stretch(uint32_t from, uint32_t to, std::optional<label_kind> label = std::nullopt);

    // Hands on the lines held back.
    void flush_lines();

private:
    // What read_byte returns at the stretch limit: no byte equals it.
    static constexpr int end_value = -1;

    static bool printable(int c) { return c >= 0x20 && c <= 0x7E; }
    static bool plain_char(int c) { return printable(c) && c != '"'; }  // may stand quoted
    static bool letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    uint32_t limit() const { return extraction_.segment_base() + stretch_end_; }
    bool word_label() const
    {
        return line_label_ && (line_label_->kind == label_kind::word || line_label_->kind == label_kind::offset);
    }
    bool offset_label() const { return line_label_ && line_label_->kind == label_kind::offset; }
    bool word_mode() const { return mode() == listing_mode::all_words || mode() == listing_mode::all_offsets; }
    listing_mode mode() const { return mode_; }

    int read_byte()
    {
        uint8_t byte;
        if (cur_pos_ >= stop_ || !extraction_.input.byte_at(cur_pos_, stop_, byte)) {
            at_end_ = true;
            return end_value;
        }
        ++cur_pos_;
        if (item_count_ < item_bytes_.size())
            item_bytes_[item_count_] = byte;
        ++item_count_;
        return byte;
    }

    void item_turn();
    // A text holds at most this many characters.
    static constexpr int max_text = 48;
    // `ahead`: the window's bytes from cur_pos on, when it holds max_text + 1
    // of them before the stop (or null: the text path looks itself).
    void text_path(const uint8_t* ahead = nullptr);
    [[gnu::always_inline]] inline void text_path_in_window(const uint8_t* b);
    void byte_or_word(int byte);
    // The `count` bytes from cur_pos when they lie before the stop and in
    // the window: the probes look at them there first.
    const uint8_t* window_span(uint32_t count) const
    {
        return uint64_t{cur_pos_} + count <= stop_ ? extraction_.input.span(cur_pos_, count) : nullptr;
    }

    // `ahead` as for text_path: the probes' first tests look there.
    bool try_dup_run(const uint8_t* ahead = nullptr)
    {
        item_is_word_ = false;
        item_start_ = cur_pos_;
        if (no_dups_ || mode() == listing_mode::all_bytes)
            return false;
        // Most places hold no run: two different bytes settle it at once.
        if (const uint8_t* b = ahead ? ahead : window_span(2); b && b[0] != b[1]) {
            item_count_ = 0;
            return false;
        }
        return find_dup_run();
    }

    bool try_word_table(const uint8_t* ahead = nullptr)
    {
        if (mode() == listing_mode::no_word_tables)
            return false;
        item_count_ = 0;
        // A table starts where the next four words all agree with the
        // first in their low bytes, or all in their high bytes.
        if (const uint8_t* b = ahead ? ahead : window_span(10)) {
            const bool low = b[2] == b[0] && b[4] == b[0] && b[6] == b[0] && b[8] == b[0];
            const bool high = b[3] == b[1] && b[5] == b[1] && b[7] == b[1] && b[9] == b[1];
            if (!low && !high)
                return false;
        }
        return find_word_table();
    }

    bool find_dup_run();
    bool find_word_table();
    bool filter_probe();  // true: the text path runs from cur_pos
    uint32_t quick_steps_ahead(bool found) const;
    static constexpr uint32_t step_block = 16;
    static bool block_may_stop(const uint8_t* b);
    bool pass_over_pairs();
    [[gnu::always_inline]] inline void emit_line();
    // Inlined, so that the builder's position stays in registers.
    [[gnu::always_inline]] inline void put_head(line_builder& line);
    // The operand's fixed fields go through `fields`, the room reserved for
    // them (and checked once with the head's).
    static constexpr size_t max_operand_fields = static_cast<size_t>(max_text) + 2;
    template <size_t Left>
    [[gnu::always_inline]] inline void put_operand(line_builder& line, frame::fixed_fields<Left>&& fields);
    [[gnu::always_inline]] inline void put_comment(line_builder& line);
    void gap_line();
    // A line built in place at the end of the batch.
    line_builder begin_line()
    {
        // (end_line leaves room for a whole line after the batch)
        return line_builder::in_room<line_room - 1>(batch_.get() + batch_size_, rules_);
    }
    // Ends the line of `size` characters built at begin_line.  It takes the
    // size, not the builder, whose fields can then stay in registers.
    void end_line(size_t size);
    void write_empty_line() { end_line(0); }

    data_region& extraction_;
    line_sink sink_;
    // The settings the walk asks about at every item, kept at hand.
    const listing_mode mode_;
    const bool no_dups_;
    const bool data_filter_;

    uint32_t cur_pos_;  // the walk's position in the image, from the region's start on
    uint32_t stretch_end_ = 0;
    uint32_t stop_ = 0;  // the stretch limit, or the image's end when that comes first
    bool at_end_ = false;
    uint32_t item_start_ = 0;
    bool item_is_word_ = false;
    std::array<uint8_t, 256> item_bytes_{};
    uint32_t item_count_ = 0;
    int text_len_ = 0;

    // The operand of the next line, in one of four forms (the hexadecimal
    // numbers begin with a digit: 9Fh, 0A0h, 9FFFh, 0A000h):
    //  - quoted: "\"%s\"" of the `quoted_size_` characters in `quoted_`;
    //  - number: "%0*Xh" of `number_` in `number_digits_` digits;
    //  - offset: "Offset X%05X" of `number_`;
    //  - dup:    "%-3i DUP(...)" of `dup_count_` and the run's byte
    //            `number_`, inside as "\"%c\"" or as the byte's number.
    enum class operand_form { quoted, number, offset, dup } operand_form_ = operand_form::number;
    std::array<char, static_cast<size_t>(max_text)> quoted_{};
    size_t quoted_size_ = 0;
    uint32_t number_ = 0;
    int number_digits_ = 0;
    uint32_t dup_count_ = 0;

    void set_quoted_char(int byte)
    {
        operand_form_ = operand_form::quoted;
        quoted_[0] = static_cast<char>(byte);
        quoted_size_ = 1;
    }
    void set_byte_operand(int byte)
    {
        operand_form_ = operand_form::number;
        number_ = static_cast<uint32_t>(byte);
        number_digits_ = byte < 0xA0 ? 2 : 3;
    }
    void set_word_operand(uint32_t word)
    {
        operand_form_ = operand_form::number;
        number_ = word;
        number_digits_ = word < 0xA000 ? 4 : 5;
    }
    // The labels of the next line written and of the first line of the
    // next stretch, when there are any: the kind and the address named.
    struct pending_label {
        label_kind kind;
        uint32_t address;
    };
    std::optional<pending_label> line_label_;
    std::optional<pending_label> next_label_;
    int last_char_ = end_value;
    uint32_t last_end_ = 0;
    // The room a line needs: the longest holds about 110 characters, and
    // the builder writes blocks of up to line_builder::overshoot bytes
    // past the end of its text.
    static constexpr size_t line_room = 256;
    static_assert(line_room >= 128 + line_builder::overshoot);
    // The rules of the lines: their tab stops, quoted text left alone.
    line_rules rules_;
    // Lines are built in place at the end of `batch_`, each followed by a
    // line end, and go to the sink over a hundred kilobytes at a time,
    // unless someone watches them scroll on the terminal and may pause
    // them after any line.
    static constexpr size_t batch_capacity = 128 * 1024;
    // The start of a line without a label, "%-8s%-8s" of "" and DB or DW,
    // the same on every such line, made once (when it fits in a piece).
    line_piece plain_db_;
    line_piece plain_dw_;
    bool plain_heads_ = false;
    // The rest of a comment after its address, for most lines, in one of
    // three forms: nothing more (an item with no byte shown); one byte (a DB
    // that shows its byte); two bytes and the two characters of a DW,
    // neither of them a space.  Made for the column after the address of a
    // comment that begins at comment_column (where the comment of every
    // line with a short operand and no long label begins), again when the
    // address's width changes, with zeros in the fields; then copied for
    // each line and the fields written into it.
    static constexpr uint32_t comment_column = 40;
    struct tail_form {
        line_piece_of<32> text;
        size_t bytes_at = 0;  // the item's bytes
        size_t chars_at = 0;  // a DW's characters
    };
    enum tail_kind { no_bytes, one_byte, word_and_chars };
    std::array<tail_form, 3> tail_forms_{};
    uint32_t tail_forms_column_ = 0;  // 0: none made yet
    bool tail_forms_fit_ = false;
    void make_tail_forms(uint32_t column);
    // The form of this item's comment, when it has one; null: the comment
    // is built field by field.
    const tail_form* item_tail_form() const
    {
        if (!tail_forms_fit_)
            return nullptr;
        if (!item_is_word_)
            return item_count_ <= 1 ? &tail_forms_[item_count_] : nullptr;
        const bool spaces = item_bytes_[0] == ' ' || item_bytes_[1] == ' ';
        return item_count_ == 2 && !spaces ? &tail_forms_[word_and_chars] : nullptr;
    }
    static char shown_char(uint8_t byte) { return printable(byte) ? static_cast<char>(byte) : '_'; }

    std::unique_ptr<char[]> batch_;
    size_t batch_size_ = 0;
    // The batch goes on once it holds this many characters: 0 when every
    // line goes on alone.
    size_t flush_from_;
    // What turns a position in the image into the address that a comment
    // shows (modulo 2^32, as the sum of its parts is).
    uint32_t address_offset_;

    // The filter's memory of its last fruitless look-ahead in this stretch:
    // from `clear_from` on no run or table starts, and no letter stands
    // before the letter `clear_letter` at `clear_to`.
    bool clear_known_ = false;
    uint32_t clear_from_ = 0;
    uint32_t clear_to_ = 0;
    int clear_letter_ = 0;
};

}  // namespace frame
