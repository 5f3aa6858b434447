// Builds a listing line in place, already compressed: each run of spaces
// goes in whole, as the tabs and spaces that the frame's quote-aware
// entab_line would make of it at the columns where it stands.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace frame {

// What runs of spaces become at one tab spacing, worked out once for the
// columns that listing lines use: for each column, how many tab stops lie
// at or before it and how far past the last of them it is, and the text
// of the longest run that starts there.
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

// The caller adds the line's fields left to right.  Every run of spaces
// must come in one call of pad_to or pad, between characters that are
// not spaces (or the line's ends), and outside double quotes; the texts
// added otherwise hold no space outside quotes and no lone double quote.
//
// Each call works on a local copy of the write position: a store of a
// character could otherwise change it, as far as the compiler knows, and
// it would be read again after every character.
class line_builder {
public:
    // The most characters a line may take, and the most the builder writes
    // past the end of what it has added (it writes runs, numbers and texts
    // in whole blocks).  No line of the listing comes near this: the longest
    // holds about 110 characters.
    static constexpr size_t capacity = 256;
    static constexpr size_t overshoot = 64;
    static_assert(overshoot >= tab_stops::table_run);

    // Builds at `out`, which has room for `capacity` characters, a line
    // that stands at `column` already (its text before lies elsewhere).
    line_builder(char* out, const tab_stops& stops, uint32_t column = 0)
        : begin_(out), out_(out), first_col_(column), col_(column), stops_(stops)
    {
    }

    uint32_t column() const { return col_; }
    size_t size() const { return static_cast<size_t>(out_ - begin_); }

    line_builder& text(std::string_view s)
    {
        std::memcpy(out_, s.data(), s.size());
        return advance(s.size(), s.size());
    }

    line_builder& character(char c)
    {
        *out_ = c;
        return advance(1, 1);
    }

    // "%0*X": upper-case hexadecimal, zeros in front up to `digits` (at most
    // eight in all).
    line_builder& hex(uint32_t value, int digits)
    {
        const int significant = static_cast<int>(std::bit_width(value | 1) + 3) / 4;
        const size_t n = static_cast<size_t>(significant > digits ? significant : digits < 8 ? digits : 8);
        // Two digits at a time from the last, then a lone first digit.
        char* out = out_;
        size_t i = n;
        for (; i >= 2; i -= 2, value >>= 8)
            std::memcpy(out + i - 2, &hex_pairs[2 * (value & 0xFF)], 2);
        if (i == 1)
            out[0] = hex_pairs[2 * (value & 0xF) + 1];
        return advance(n, n);
    }

    // "%02X" and "%04X" of values that fit in as many digits: the same few
    // steps whatever the value.
    line_builder& hex2(uint32_t byte)
    {
        std::memcpy(out_, pair(byte), 2);
        return advance(2, 2);
    }
    line_builder& hex4(uint32_t word)
    {
        std::memcpy(out_, pair(word >> 8), 2);
        std::memcpy(out_ + 2, pair(word), 2);
        return advance(4, 4);
    }

    // "%05X": the digits above the low four ("%X", at least one), then the
    // low four.
    line_builder& hex5(uint32_t value)
    {
        const uint32_t high = value >> 16;
        if (high <= 0xF)
            character(pair(high)[1]);
        else if (high <= 0xFF)
            hex2(high);
        else
            hex(high, 1);
        return hex4(value);
    }

    // A '0' when `wanted`, nothing otherwise (without a branch): the zero
    // that puts a digit first in a hexadecimal number from 0A0h on.
    line_builder& zero_if(bool wanted)
    {
        *out_ = '0';
        return advance(wanted, wanted);
    }

    // A piece made before for the column where the line is now; where its
    // text went, for fields to be written into it.
    template <size_t Most>
    char* add(const line_piece_of<Most>& piece)
    {
        static_assert(Most <= overshoot);
        char* at = out_;
        std::memcpy(at, piece.text.data(), Most);
        advance(piece.size, piece.columns);
        return at;
    }
    line_builder& start_with(const line_piece& piece)
    {
        add(piece);
        return *this;
    }

    // What the builder has made as a piece, when it fits in one.
    template <size_t Most>
    bool to_piece(line_piece_of<Most>& piece) const
    {
        if (size() > Most)
            return false;
        std::memcpy(piece.text.data(), begin_, size());
        piece.size = size();
        piece.columns = col_ - first_col_;
        return true;
    }

    // "%02X" of a byte at `out`, in a piece added before.
    static void write_hex2(char* out, uint32_t byte) { std::memcpy(out, pair(byte), 2); }

    // '"', the text (its spaces stay as they are), '"'.
    line_builder& quoted(const char* s, size_t count)
    {
        char* out = out_;
        out[0] = '"';
        std::memcpy(out + 1, s, count);
        out[count + 1] = '"';
        return advance(count + 2, count + 2);
    }

    // The same for the first `count` characters of a block, which is copied
    // whole: one fixed-size copy, however long the text.
    template <size_t N>
    line_builder& quoted(const std::array<char, N>& block, size_t count)
    {
        static_assert(N + 2 <= overshoot);
        char* out = out_;
        out[0] = '"';
        std::memcpy(out + 1, block.data(), N);
        out[count + 1] = '"';
        return advance(count + 2, count + 2);
    }

    // Spaces up to `column` (none when the line is there already): at each
    // tab stop the spaces since the last character or stop become a tab,
    // or stay a space when there is one; those after the last stop stay.
    line_builder& pad_to(uint32_t column)
    {
        const uint32_t col = col_;
        if (column <= col)
            return *this;
        if (col >= tab_stops::table_columns || column - col > tab_stops::table_run) {
            const size_t chars = static_cast<size_t>(long_run(out_, col, column, stops_) - out_);
            return advance(chars, column - col);
        }
        // The run's text up to its last stop, then the spaces after it, each
        // written in one block.
        const uint32_t stops = stops_.table_up_to(column) - stops_.table_up_to(col);
        const uint32_t spaces = stops != 0 ? stops_.table_past(column) : column - col;
        char* out = out_;
        std::memcpy(out, stops_.run_text(col), tab_stops::table_run);
        std::memcpy(out + stops, blanks, tab_stops::table_run);
        return advance(stops + spaces, column - col);
    }

    // `count` spaces.
    line_builder& pad(uint32_t count) { return pad_to(col_ + count); }

private:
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

    // The run of pad_to that the tables do not cover, character by
    // character, at `out`; the position after it.  Out of line, and given
    // no builder, so that the builder's fields can stay in registers.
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

    line_builder& advance(size_t chars, size_t columns)
    {
        out_ += chars;
        col_ += static_cast<uint32_t>(columns);
        return *this;
    }

    char* begin_;
    char* out_;
    uint32_t first_col_;
    uint32_t col_;
    const tab_stops& stops_;
};

}  // namespace frame
