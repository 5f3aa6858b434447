// Builds a listing line already compressed: spaces outside double quotes
// become tabs as they are added, with the result of the frame's quote-aware
// entab_line on the whole line.  The padding of the listing's columns comes
// as whole runs of spaces, each done in a few steps instead of space by
// space, which keeps the unfiltered listing as fast as a plain hex dump.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "frame/hex_text.h"

namespace vx4data {

class line_builder {
public:
    // `tab_spacing` 0 adds spaces as they are.
    explicit line_builder(int16_t tab_spacing) : tab_(static_cast<uint32_t>(tab_spacing)) { clear(); }

    void clear()
    {
        size_ = 0;
        col_ = 0;
        pending_ = 0;
        in_quote_ = false;
        next_stop_ = tab_;
    }

    void add_spaces(uint32_t count)
    {
        if (tab_ == 0 || in_quote_) {
            put_spaces(count);
            col_ += count;
            if (tab_ != 0)
                next_stop_ = (col_ / tab_ + 1) * tab_;
            return;
        }
        const uint32_t end = col_ + count;
        for (; next_stop_ <= end; next_stop_ += tab_) {
            pending_ += next_stop_ - col_;
            col_ = next_stop_;
            text_[size_++] = pending_ > 1 ? '\t' : ' ';
            pending_ = 0;
        }
        pending_ += end - col_;
        col_ = end;
    }

    void add_char(char c)
    {
        if (c == ' ') {
            add_spaces(1);
            return;
        }
        flush();
        text_[size_++] = c;
        if (c == '"')
            in_quote_ = !in_quote_;
        if (++col_ == next_stop_)
            next_stop_ += tab_;
    }

    void add_chars(const char* text, size_t count)
    {
        if (tab_ == 0) {
            std::memcpy(text_.data() + size_, text, count);
            size_ += count;
            return;
        }
        for (size_t i = 0; i < count; ++i)
            add_char(text[i]);
    }

    // Characters known to hold no space and no double quote.
    void add_word(const char* text, size_t count)
    {
        flush();
        std::memcpy(text_.data() + size_, text, count);
        size_ += count;
        advance(static_cast<uint32_t>(count));
    }

    // `value` in upper-case hexadecimal, at least `digits` digits ("%0*X").
    void add_hex(uint32_t value, int digits)
    {
        flush();
        const size_t n = frame::put_hex(text_.data() + size_, value, digits);
        size_ += n;
        advance(static_cast<uint32_t>(n));
    }

    // A text between double quotes (holding none itself): its spaces stay.
    void add_quoted(const char* text, size_t count)
    {
        if (in_quote_) {  // the quotes close and reopen the quote
            add_char('"');
            add_chars(text, count);
            add_char('"');
            return;
        }
        flush();
        text_[size_++] = '"';
        std::memcpy(text_.data() + size_, text, count);
        size_ += count;
        text_[size_++] = '"';
        advance(static_cast<uint32_t>(count + 2));
    }

    // The line so far, with the spaces still held back written out.
    const char* finish()
    {
        flush();
        return text_.data();
    }
    size_t size() const { return size_; }

    // No line of the listing comes near this: the longest holds 102 columns.
    static constexpr size_t capacity = 256;

private:
    void advance(uint32_t count)
    {
        col_ += count;
        if (tab_ != 0 && col_ >= next_stop_)
            next_stop_ = (col_ / tab_ + 1) * tab_;
    }
    void put_spaces(uint32_t count)
    {
        // Through a local pointer: stores of characters could alias the
        // counters, which would then be reloaded after every character.
        char* out = text_.data() + size_;
        for (uint32_t i = 0; i < count; ++i)
            out[i] = ' ';
        size_ += count;
    }
    void flush()
    {
        if (pending_ != 0) {
            put_spaces(pending_);
            pending_ = 0;
        }
    }

    uint32_t tab_;
    std::array<char, capacity> text_;
    size_t size_;
    uint32_t col_;        // columns added so far
    uint32_t pending_;    // spaces held back since the last character or stop
    uint32_t next_stop_;  // the first tab stop after `col_`
    bool in_quote_;
};

}  // namespace vx4data
