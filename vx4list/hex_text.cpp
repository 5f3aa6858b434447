// Hexadecimal formatting without the C library's formatted I/O, which
// would dominate the time of a long listing.
#include "hex_text.h"

#include <algorithm>

namespace vx4list {

namespace {

char upper(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void append_hex(std::string& text, uint64_t value, int min_digits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char buf[16];
    int n = 0;
    do {
        buf[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n < min_digits && n < 16)
        buf[n++] = '0';
    std::reverse(buf, buf + n);
    text.append(buf, static_cast<size_t>(n));
}

void append_asm_hex(std::string& text, std::string_view digits)
{
    // One leading 0 makes a single digit two, or puts a digit before a letter.
    const char first = digits.empty() ? '0' : upper(digits[0]);
    if (digits.size() < 2 || (first >= 'A' && first <= 'F'))
        text += '0';
    if (digits.empty())
        text += '0';
    const size_t at = text.size();
    text.append(digits);
    for (size_t i = at; i < text.size(); ++i)
        text[i] = upper(text[i]);
    text += 'h';
}

}  // namespace vx4list
