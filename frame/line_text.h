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

    // "%*u" and "%-*u": decimal, spaces before or after up to `width`.
    line_text& dec(uint64_t value, int width = 0) { return put_dec(value, width, false); }
    line_text& dec_left(uint64_t value, int width) { return put_dec(value, width, true); }

    std::string_view view() const { return text_; }
    operator std::string_view() const { return text_; }

private:
    line_text& put_dec(uint64_t value, int width, bool left)
    {
        char digits[20];  // all of a 64-bit value
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const size_t n = static_cast<size_t>(end - digits);
        const size_t pad = width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
        if (!left)
            text_.append(pad, ' ');
        text_.append(digits, n);
        if (left)
            text_.append(pad, ' ');
        return *this;
    }

    std::string text_;
};

}  // namespace frame
