// The one builder of report lines: text and fixed-width hexadecimal and
// decimal fields, written left to right like the line's printf format, with
// each run of spaces going in as the tabs and spaces that the report's tab
// stops make of it, at the columns where it stands.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace frame {

// What runs of spaces become at one tab spacing.  A run is taken whole:
// each tab stop it reaches becomes a tab (a single space when only one
// space led up to it), and the spaces after the last stop stay.  The stops
// lie every `spacing` columns from the line's start (each byte, a tab too,
// takes one column).  For the columns that most lines use, how many stops
// lie at or before each column, how far past the last of them it is, and
// the text of the longest run starting there are worked out once.
class tab_stops {
public:
    // Runs of up to this many columns that start before `table_columns`
    // are made from the tables.
    static constexpr uint32_t table_run = 32;
    static constexpr uint32_t table_columns = 128;

    // `tab_spacing` 0 (or less): no stops, spaces stay spaces.
    explicit tab_stops(int16_t tab_spacing) : tab_(tab_spacing > 0 ? static_cast<uint32_t>(tab_spacing) : 0)
    {
        for (uint32_t col = 0; col < up_to_.size(); ++col) {
            up_to_[col] = static_cast<uint8_t>(up_to(col));
            past_[col] = static_cast<uint8_t>(past(col));
        }
        for (uint32_t col = 0; col < table_columns; ++col) {
            std::array<char, table_run>& text = runs_[col];
            text.fill(tab_ > 1 ? '\t' : ' ');
            text[0] = tab_ - past_[col] > 1 ? '\t' : ' ';
        }
    }

    uint32_t spacing() const { return tab_; }
    // The stops at columns 1 to `col`.
    uint32_t up_to(uint32_t col) const { return tab_ == 0 ? 0 : col / tab_; }
    // The columns from the last stop (or the line's start) to `col`.
    uint32_t past(uint32_t col) const { return tab_ == 0 ? col : col % tab_; }

    // The same from the tables, for columns before table_columns + table_run.
    uint32_t table_up_to(uint32_t col) const { return up_to_[col]; }
    uint32_t table_past(uint32_t col) const { return past_[col]; }
    // What a run from `col` (before table_columns) makes at each stop it
    // reaches: the first stop's character, then those of the next stops.
    const char* run_text(uint32_t col) const { return runs_[col].data(); }

private:
    uint32_t tab_;
    std::array<uint8_t, table_columns + table_run> up_to_{};
    std::array<uint8_t, table_columns + table_run> past_{};
    std::array<std::array<char, table_run>, table_columns> runs_{};
};

// The stops of a line that keeps its spaces.
inline const tab_stops& no_tab_stops()
{
    static const tab_stops none(0);
    return none;
}

// How a line's text is written: where runs of spaces become tabs, whether
// spaces between double quotes stay as they are (assembler strings), and
// whether a zero byte ends the line, as it ends a C string.
struct line_rules {
    const tab_stops* stops = &no_tab_stops();
    bool quote_aware = false;
    bool cut_at_zero = false;
};

// The count of hexadecimal digits that "%0*X" of `value` writes with
// `min_digits` (at most 16, all of a 64-bit value).
constexpr size_t hex_width(uint64_t value, int min_digits)
{
    const int significant = static_cast<int>(std::bit_width(value | 1) + 3) / 4;
    return static_cast<size_t>(significant > min_digits ? significant : min_digits < 16 ? min_digits : 16);
}

// A piece of a line made once by a builder of its own, from the column
// where the piece is to stand: its text and the columns it spans.
template <size_t Most>
struct line_piece_of {
    static constexpr size_t most = Most;
    std::array<char, most> text{};
    size_t size = 0;
    uint32_t columns = 0;
};
using line_piece = line_piece_of<16>;

template <size_t Left>
class fixed_fields;

// Builds a line at a caller's buffer.  The calls read like the line's
// printf format, which the code keeps as a comment above them: for
// "%5Xh    %c   %-3u" the calls are
//     line.hex_right(a, 5).text("h    ").chr(c).text("   ").dec_left(n, 3)
// A space (outside double quotes, for the quote-aware rules) only moves
// the column: the run it belongs to is written when the next character
// that is not a space comes, or when the line is finished, so a run may
// span any number of calls.  Every field checks that the buffer has room
// for the bytes it writes, a fast field writing a whole block of up to
// `overshoot` bytes; a line that would not fit is a fault of its caller
// and throws std::length_error rather than write past the buffer.
//
// The fields are inlined, and what they call out of line is given no
// builder, so that a builder on the stack stays in registers: a store of a
// character through a builder whose address had gone elsewhere could change
// its fields, as far as the compiler knows, and they would be read again
// after every character.
class line_builder {
public:
    // The most bytes a field writes past its own text.
    static constexpr size_t overshoot = 2 * tab_stops::table_run;

    // Builds at `out`, which has room for `room` bytes (at least
    // `overshoot`), a line that stands at `column` already (its text
    // before lies elsewhere).
    line_builder(char* out, size_t room, const line_rules& rules, uint32_t column = 0)
        : line_builder(out, room, rules, column, room_checked{})
    {
        // (a smaller room is refused before any field is written)
        if (room < overshoot)
            too_long();
    }

    // The same at `out`, which has room for `Room` bytes, a count known
    // when the code is compiled: no check when the line begins.
    template <size_t Room>
    [[gnu::always_inline]] static line_builder in_room(char* out, const line_rules& rules, uint32_t column = 0)
    {
        static_assert(Room >= overshoot);
        return line_builder(out, Room, rules, column, room_checked{});
    }

    // The column the line has reached, its pending spaces included.
    uint32_t column() const { return col_; }

    // Writes the pending spaces and checks once that they and `Most` more
    // bytes fit (the fixed fields write nothing past their most): the writer it gives adds
    // fixed-width fields of at most `Most` bytes in all without a check of
    // its own, for a line's fields that every line of a long listing has.
    // Its fields are the builder's fields of the same names; a chain of
    // them ends before the builder is called again.
    template <size_t Most>
    [[gnu::always_inline]] fixed_fields<Most> reserve();

    // Writes the pending spaces; the size of the line, up to a zero byte
    // when the rules end a line there.
    size_t finish()
    {
        settle();
        return static_cast<size_t>((cut_ ? cut_ : out_) - begin_);
    }
    std::string_view view() { return std::string_view(begin_, finish()); }

    // "%s": any text.  A line end in it starts the columns again.
    line_builder& text(std::string_view s)
    {
        const char* p = s.data();
        const char* const end = p + s.size();
        if (!scans_) {
            settle();
            need(s.size());
            std::memcpy(out_, p, s.size());
            return advance(s.size(), s.size());
        }
        while (p < end) {
            if (*p == ' ' && !in_quote_) {
                ++col_;
                ++p;
                continue;
            }
            settle();
            need(static_cast<size_t>(end - p));
            char* out = out_;
            uint32_t col = col_;
            bool in_quote = in_quote_;
            for (; p < end && (*p != ' ' || in_quote); ++p) {
                const char c = *p;
                if (c == '\0' && cut_at_zero_) {
                    if (!cut_)
                        cut_ = out;
                    break;
                }
                *out++ = c;
                ++col;
                if (c == '\n') {
                    col = 0;
                    in_quote = false;
                } else if (c == '"' && quote_aware_) {
                    in_quote = !in_quote;
                }
            }
            out_ = out;
            col_ = run_col_ = col;
            in_quote_ = in_quote;
            if (cut_)
                break;
        }
        return *this;
    }

    // "%c": any character.
    line_builder& chr(char c)
    {
        if (c == ' ' && !in_quote_) {
            ++col_;
            return *this;
        }
        if (c == '\n' || c == '"' || c == '\0')
            return text(std::string_view(&c, 1));
        return word(c);
    }

    // A text, or a character, that holds no space, line end or zero byte:
    // copied as it is, a double quote in it opening no quoted text.
    [[gnu::always_inline]] line_builder& word(std::string_view s)
    {
        settle();
        need(s.size());
        std::memcpy(out_, s.data(), s.size());
        return advance(s.size(), s.size());
    }
    [[gnu::always_inline]] line_builder& word(char c)
    {
        fixed_field();
        *out_ = c;
        return advance(1, 1);
    }

    // "%0*X": upper-case hexadecimal, zeros in front up to `digits` (at
    // most 16 in all).
    [[gnu::always_inline]] line_builder& hex(uint64_t value, int digits)
    {
        fixed_field();
        const size_t n = hex_width(value, digits);
        write_hex(out_, value, n);
        return advance(n, n);
    }

    // "%*X": upper-case hexadecimal, spaces in front up to `width`.
    line_builder& hex_right(uint64_t value, int width)
    {
        const size_t n = hex_width(value, 1);
        return pad_field(n, width).hex(value, 1);
    }

    // "%02X" and "%04X" of values that fit in as many digits: the same few
    // steps whatever the value.
    [[gnu::always_inline]] line_builder& hex2(uint32_t byte)
    {
        fixed_field();
        std::memcpy(out_, pair(byte), 2);
        return advance(2, 2);
    }
    [[gnu::always_inline]] line_builder& hex4(uint32_t word)
    {
        fixed_field();
        std::memcpy(out_, pair(word >> 8), 2);
        std::memcpy(out_ + 2, pair(word), 2);
        return advance(4, 4);
    }

    // "%05X": the digits above the low four ("%X", at least one), then the
    // low four.
    [[gnu::always_inline]] line_builder& hex5(uint32_t value)
    {
        fixed_field();
        const size_t n = write_hex5(out_, value);
        return advance(n, n);
    }

    // "%*u" and "%-*u": decimal, spaces before or after up to `width`.
    line_builder& dec(uint64_t value, int width = 0) { return put_dec(value, width, false); }
    line_builder& dec_left(uint64_t value, int width) { return put_dec(value, width, true); }

    // "%*d": signed decimal, spaces in front up to `width`.
    line_builder& dec_signed(int64_t value, int width = 0) { return put_dec(value, width, false); }

    // A '0' when `wanted`, nothing otherwise (without a branch): the zero
    // that puts a digit first in a hexadecimal number from 0A0h on.
    [[gnu::always_inline]] line_builder& zero_if(bool wanted)
    {
        fixed_field();
        *out_ = '0';
        return advance(wanted, wanted);
    }

    // '"', the text (its spaces stay as they are), '"': for the quote-aware
    // rules, which leave a quoted text alone.
    [[gnu::always_inline]] line_builder& quoted(const char* s, size_t count)
    {
        settle();
        need(count + 2);
        char* out = out_;
        out[0] = '"';
        std::memcpy(out + 1, s, count);
        out[count + 1] = '"';
        return advance(count + 2, count + 2);
    }

    // The same for the first `count` characters of a block, which is copied
    // whole: one fixed-size copy, however long the text.
    template <size_t N>
    [[gnu::always_inline]] line_builder& quoted(const std::array<char, N>& block, size_t count)
    {
        static_assert(N + 2 <= overshoot);
        fixed_field();
        char* out = out_;
        out[0] = '"';
        std::memcpy(out + 1, block.data(), N);
        out[count + 1] = '"';
        return advance(count + 2, count + 2);
    }

    // Spaces up to `column` (none when the line is there already), and
    // `count` spaces.
    [[gnu::always_inline]] line_builder& pad_to(uint32_t column)
    {
        if (in_quote_)
            return pad_quoted(column);
        col_ = column > col_ ? column : col_;
        return *this;
    }
    [[gnu::always_inline]] line_builder& pad(uint32_t count) { return pad_to(col_ + count); }

    // Tab characters up to `column`, at least one, each taking the line to
    // the next multiple of eight columns as a DOS screen shows it: for a
    // line laid out with tabs of its own, under rules without stops.
    line_builder& tab_to(uint32_t column)
    {
        settle();
        uint32_t col = col_;
        do {
            word('\t');
            col = (col / 8 + 1) * 8;
        } while (col < column);
        col_ = run_col_ = col;
        return *this;
    }

    // A piece made before for the column where the line is now; where its
    // text went, for fields to be written into it.
    template <size_t Most>
    [[gnu::always_inline]] char* add(const line_piece_of<Most>& piece)
    {
        static_assert(Most <= overshoot);
        fixed_field();
        char* at = out_;
        std::memcpy(at, piece.text.data(), Most);
        advance(piece.size, piece.columns);
        return at;
    }
    [[gnu::always_inline]] line_builder& start_with(const line_piece& piece)
    {
        add(piece);
        return *this;
    }

    // What the builder has made as a piece, when it fits in one.
    template <size_t Most>
    bool to_piece(line_piece_of<Most>& piece)
    {
        const size_t size = finish();
        if (size > Most || cut_)
            return false;
        std::memcpy(piece.text.data(), begin_, size);
        piece.size = size;
        piece.columns = col_ - first_col_;
        return true;
    }

    // "%02X" of a byte at `out`, in a piece added before.
    static void write_hex2(char* out, uint32_t byte) { std::memcpy(out, pair(byte), 2); }

    // "%05X" of `value` at `out` (five to eight digits); their count.
    [[gnu::always_inline]] static size_t write_hex5(char* out, uint32_t value)
    {
        const uint32_t high = value >> 16;
        size_t n = 4;
        if (high <= 0xF) {
            *out = pair(high)[1];
            n = 1;
        } else if (high <= 0xFF) {
            std::memcpy(out, pair(high), 2);
            n = 2;
        } else {
            write_hex(out, high, n);
        }
        std::memcpy(out + n, pair(value >> 8), 2);
        std::memcpy(out + n + 2, pair(value), 2);
        return n + 4;
    }

    // "%0*X" of `value` in exactly `n` digits (n at most 16) at `out`.
    static void write_hex(char* out, uint64_t value, size_t n)
    {
        // Two digits at a time from the last, then a lone first digit.
        size_t i = n;
        for (; i >= 2; i -= 2, value >>= 8)
            std::memcpy(out + i - 2, pair(static_cast<uint32_t>(value)), 2);
        if (i == 1)
            out[0] = pair(static_cast<uint32_t>(value & 0xF))[1];
    }

private:
    template <size_t Left>
    friend class fixed_fields;

    // For in_room and the constructor above, which have made sure that
    // the room is at least `overshoot`.
    struct room_checked {};
    line_builder(char* out, size_t room, const line_rules& rules, uint32_t column, room_checked)
        : begin_(out),
          out_(out),
          limit_(out + room),
          first_col_(column),
          col_(column),
          run_col_(column),
          stops_(rules.stops),
          quote_aware_(rules.quote_aware),
          cut_at_zero_(rules.cut_at_zero),
          scans_(rules.stops->spacing() > 0 || rules.cut_at_zero)
    {
    }

    static constexpr char hex_pairs[] =
        "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"
        "202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F"
        "404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5F"
        "606162636465666768696A6B6C6D6E6F707172737475767778797A7B7C7D7E7F"
        "808182838485868788898A8B8C8D8E8F909192939495969798999A9B9C9D9E9F"
        "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF"
        "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF"
        "E0E1E2E3E4E5E6E7E8E9EAEBECEDEEEFF0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
    // The two digits of the low byte of `value`.
    static const char* pair(uint32_t value) { return &hex_pairs[2 * (value & 0xFF)]; }
    static constexpr char blanks[] = "                                ";  // table_run spaces
    static_assert(sizeof blanks - 1 == tab_stops::table_run);

    // Writes the run of spaces from the last character written to the
    // column reached, at its tab stops.
    [[gnu::always_inline]] void settle()
    {
        if (col_ != run_col_) {
            out_ = write_run(out_, fixed_last(), limit_, run_col_, col_, *stops_);
            run_col_ = col_;
        }
    }

    // The run from `col` to `column` at `out`, which has room up to
    // `limit` (for a block of `overshoot` bytes when `out` is at most
    // `fixed_last`); the position after it.  Given no builder, as every helper
    // the fields call, so that the builder's fields can stay in registers.
    static char* write_run(char* out, const char* fixed_last, const char* limit, uint32_t col, uint32_t column,
                           const tab_stops& stops)
    {
        if (out > fixed_last)
            too_long();
        return write_run_in_room(out, limit, col, column, stops, 0);
    }

    // The same where `overshoot` bytes are known to fit at `out`, checking
    // only a run that the tables do not cover, which must leave room for
    // `after` more bytes.
    [[gnu::always_inline]] static char* write_run_in_room(char* out, const char* limit, uint32_t col, uint32_t column,
                                                          const tab_stops& stops, size_t after)
    {
        if (col >= tab_stops::table_columns || column - col > tab_stops::table_run) {
            need(out, limit, column - col + after);
            return long_run(out, col, column, stops);
        }
        // The run's text up to its last stop, then the spaces after it, each
        // written in one block.
        static_assert(2 * tab_stops::table_run <= overshoot);
        const uint32_t count = stops.table_up_to(column) - stops.table_up_to(col);
        const uint32_t spaces = count != 0 ? stops.table_past(column) : column - col;
        std::memcpy(out, stops.run_text(col), tab_stops::table_run);
        std::memcpy(out + count, blanks, tab_stops::table_run);
        return out + count + spaces;
    }

    // The run that the tables do not cover, character by character, at
    // `out`; the position after it.  Out of line, and given no builder, so
    // that the builder's fields can stay in registers.
    [[gnu::noinline]] static char* long_run(char* out, uint32_t col, uint32_t column, const tab_stops& stops)
    {
        const uint32_t tab = stops.spacing();
        const uint32_t count = stops.up_to(column) - stops.up_to(col);
        if (count == 0 || tab == 1)
            return std::fill_n(out, column - col, ' ');
        *out++ = tab - stops.past(col) > 1 ? '\t' : ' ';
        out = std::fill_n(out, count - 1, '\t');
        return std::fill_n(out, stops.past(column), ' ');
    }

    // Spaces between double quotes, which stay spaces.
    [[gnu::always_inline]] line_builder& pad_quoted(uint32_t column)
    {
        const uint32_t count = column > col_ ? column - col_ : 0;
        out_ = fill_spaces(out_, limit_, count);
        col_ = run_col_ = col_ + count;
        return *this;
    }
    [[gnu::noinline]] static char* fill_spaces(char* out, const char* limit, uint32_t count)
    {
        need(out, limit, count);
        return std::fill_n(out, count, ' ');
    }

    // The spaces in front of a right-aligned field of `size` characters.
    line_builder& pad_field(size_t size, int width)
    {
        if (width > 0 && static_cast<size_t>(width) > size)
            pad(static_cast<uint32_t>(static_cast<size_t>(width) - size));
        return *this;
    }

    template <typename Integer>
    line_builder& put_dec(Integer value, int width, bool left)
    {
        char digits[20];  // all of a 64-bit value, a sign too
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const auto size = static_cast<size_t>(end - digits);
        if (!left)
            pad_field(size, width);
        word(std::string_view(digits, size));
        if (left)
            pad_field(size, width);
        return *this;
    }

    [[gnu::always_inline]] void need(size_t size) const { need(out_, limit_, size); }
    // The last place a field of up to `overshoot` bytes fits (the room is
    // at least that).
    [[gnu::always_inline]] const char* fixed_last() const { return limit_ - overshoot; }
    // Room for a field of at most `overshoot` bytes: one comparison, for
    // the fields that every line of a long listing has.
    [[gnu::always_inline]] void fixed_field()
    {
        settle();
        if (out_ > fixed_last())
            too_long();
    }
    [[gnu::always_inline]] static void need(const char* out, const char* limit, size_t size)
    {
        if (static_cast<size_t>(limit - out) < size)
            too_long();
    }
    [[noreturn, gnu::noinline, gnu::cold]] static void too_long()
    {
        throw std::length_error("report line longer than its buffer");
    }

    [[gnu::always_inline]] line_builder& advance(size_t chars, size_t columns)
    {
        out_ += chars;
        col_ += static_cast<uint32_t>(columns);
        run_col_ = col_;
        return *this;
    }

    char* begin_;
    char* out_;
    char* limit_;
    char* cut_ = nullptr;  // where a zero byte ended the line
    uint32_t first_col_;
    uint32_t col_;      // the column reached, pending spaces included
    uint32_t run_col_;  // the column after the last character written
    const tab_stops* stops_;
    bool quote_aware_;
    bool cut_at_zero_;
    bool scans_;  // whether a text must be looked at byte by byte
    bool in_quote_ = false;
};

// Fixed-width fields written where a builder's reserve<Most>() found room:
// each field takes its most bytes from what is left (`Left`, known when the
// code is compiled), so that a chain that could write more than was
// reserved does not compile, and gives the writer of what is left after
// it.  A writer is used once, as a temporary or through std::move: one used
// again would count its bytes twice.  It keeps a position of its own, so
// that whatever the builder did in between, it writes only where its room
// was checked.
template <size_t Left>
class fixed_fields {
public:
    [[gnu::always_inline]] fixed_fields<Left - 1> word(char c) &&
    {
        *out_ = c;
        return step<1>(1);
    }
    // A text of `N` characters, none of them a space, line end or zero byte.
    template <size_t N>
    [[gnu::always_inline]] fixed_fields<Left - (N - 1)> word(const char (&s)[N]) &&
    {
        std::memcpy(out_, s, N - 1);
        return step<N - 1>(N - 1);
    }
    [[gnu::always_inline]] fixed_fields<Left - 2> hex2(uint32_t byte) &&
    {
        std::memcpy(out_, line_builder::pair(byte), 2);
        return step<2>(2);
    }
    [[gnu::always_inline]] fixed_fields<Left - 4> hex4(uint32_t word) &&
    {
        std::memcpy(out_, line_builder::pair(word >> 8), 2);
        std::memcpy(out_ + 2, line_builder::pair(word), 2);
        return step<4>(4);
    }
    // "%05X" of a 32-bit value: eight digits at most.
    [[gnu::always_inline]] fixed_fields<Left - 8> hex5(uint32_t value) &&
    {
        return step<8>(line_builder::write_hex5(out_, value));
    }
    [[gnu::always_inline]] fixed_fields<Left - 1> zero_if(bool wanted) &&
    {
        *out_ = '0';
        return step<1>(wanted);
    }
    template <size_t N>
    [[gnu::always_inline]] fixed_fields<Left - (N + 2)> quoted(const std::array<char, N>& block, size_t count) &&
    {
        static_assert(N + 2 <= line_builder::overshoot);
        out_[0] = '"';
        std::memcpy(out_ + 1, block.data(), N);
        out_[count + 1] = '"';
        return step<N + 2>(count + 2);
    }
    template <size_t Most>
    [[gnu::always_inline]] fixed_fields<Left - Most> start_with(const line_piece_of<Most>& piece) &&
    {
        static_assert(Most <= line_builder::overshoot);
        std::memcpy(out_, piece.text.data(), Most);
        return step<Most>(piece.size, piece.columns);
    }
    // The same, and where its text went, for fields to be written into it.
    template <size_t Most>
    [[gnu::always_inline]] char* add(const line_piece_of<Most>& piece) &&
    {
        char* at = out_;
        std::move(*this).start_with(piece);
        return at;
    }

private:
    friend class line_builder;
    template <size_t>
    friend class fixed_fields;

    fixed_fields(line_builder& line, char* out) : line_(line), out_(out) {}

    // Moves on past a field of at most `Most` bytes that took `chars` of
    // them (and as many columns, or `columns`).
    template <size_t Most>
    [[gnu::always_inline]] fixed_fields<Left - Most> step(size_t chars) { return step<Most>(chars, chars); }
    template <size_t Most>
    [[gnu::always_inline]] fixed_fields<Left - Most> step(size_t chars, size_t columns)
    {
        static_assert(Most <= Left, "the fields take more than was reserved");
        char* const out = out_ + chars;
        line_.out_ = out;
        line_.col_ += static_cast<uint32_t>(columns);
        line_.run_col_ = line_.col_;
        return fixed_fields<Left - Most>(line_, out);
    }

    line_builder& line_;
    char* out_;
};

template <size_t Most>
inline fixed_fields<Most> line_builder::reserve()
{
    static_assert(Most <= 4096);
    // One check covers the pending run too, when the tables make it: it
    // moves on at most table_run bytes and writes at most `overshoot`; a
    // longer run checks its own room and that for the fields after it.
    static_assert(tab_stops::table_run <= overshoot);
    need(Most + overshoot);
    if (col_ != run_col_) {
        out_ = write_run_in_room(out_, limit_, run_col_, col_, *stops_, Most);
        run_col_ = col_;
    }
    return fixed_fields<Most>(*this, out_);
}

// A line built in a buffer of its own, which the next start() reuses: for
// the lines of a report, whose longest hold a name as long as the system's
// path limit and a few hundred characters more.
class line_text {
public:
    static constexpr size_t room = PATH_MAX + 4096;

    line_text() : bytes_(room, '\0'), line_(bytes_.data(), room, line_rules{}) {}
    line_text(const line_text&) = delete;
    line_text& operator=(const line_text&) = delete;

    // Begins a new line written by `rules`.
    line_builder& start(const line_rules& rules)
    {
        line_ = line_builder(bytes_.data(), room, rules);
        return line_;
    }

    // The line begun last, and what it holds so far.
    line_builder& line() { return line_; }
    std::string_view view() { return line_.view(); }

private:
    std::string bytes_;
    line_builder line_;
};

// Appends "%0*X" of `value` to `text`: for texts that are not report
// lines, such as names and records.
inline void append_hex(std::string& text, uint64_t value, int min_digits)
{
    const size_t n = hex_width(value, min_digits);
    const size_t at = text.size();
    text.resize(at + n);
    line_builder::write_hex(text.data() + at, value, n);
}

}  // namespace frame
