// A report line built in a reused buffer from literal text and fixed-width
// hexadecimal and decimal fields, without a format call for every line.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "hex_text.h"

namespace frame {

// The calls read left to right like the line's printf format, for example
// "%-4u: %04X - %05Xh" as
//     line.start().dec_left(n, 4).text(": ").hex(a, 4).text(" - ").hex(b, 5).text("h");
// The buffer keeps its capacity from line to line.
class line_text {
public:
    // Begins a new line in the same buffer.
    line_text& start()
    {
        text_.clear();
        return *this;
    }

    line_text& text(std::string_view s)
    {
        text_.append(s);
        return *this;
    }

    // "%0*X": upper-case hexadecimal, zeros in front up to `digits`.
    line_text& hex(uint64_t value, int digits)
    {
        append_hex(text_, value, digits);
        return *this;
    }

    // "%*X": upper-case hexadecimal, spaces in front up to `width`.
    line_text& hex_right(uint64_t value, int width)
    {
        char digits[max_hex_digits];
        const size_t n = put_hex(digits, value, 1);
        return put_padded(std::string_view(digits, n), width, false);
    }

    // "%*u" and "%-*u": decimal, spaces before or after up to `width`.
    line_text& dec(uint64_t value, int width = 0) { return put_dec(value, width, false); }
    line_text& dec_left(uint64_t value, int width) { return put_dec(value, width, true); }

    // "%*d": signed decimal, spaces in front up to `width`.
    line_text& dec_signed(int64_t value, int width = 0) { return put_dec(value, width, false); }

    // "%c"
    line_text& chr(char c)
    {
        text_ += c;
        return *this;
    }

    std::string_view view() const { return text_; }
    operator std::string_view() const { return text_; }

private:
    template <typename Integer>
    line_text& put_dec(Integer value, int width, bool left)
    {
        char digits[20];  // all of a 64-bit value, a sign too
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return put_padded(std::string_view(digits, static_cast<size_t>(end - digits)), width, left);
    }

    line_text& put_padded(std::string_view field, int width, bool left)
    {
        const size_t n = field.size();
        const size_t pad = width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
        if (!left)
            text_.append(pad, ' ');
        text_.append(field);
        if (left)
            text_.append(pad, ' ');
        return *this;
    }

    std::string text_;
};

}  // namespace frame
