// Hexadecimal formatting and reading without the C library's formatted I/O,
// which would dominate the time of a long listing.
#include "hex_text.h"

namespace vx4list {

namespace {

char upper(char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

void append_hex(std::string& text, uint64_t value, int min_digits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    char buf[16];
    int n = 0;
    do {
        buf[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (; n < min_digits && n < 16; )
        buf[n++] = '0';
    while (n > 0)
        text += buf[--n];
}

void append_asm_hex(std::string& text, std::string_view digits)
{
    const char first = digits.empty() ? '0' : upper(digits[0]);
    if (digits.size() < 2)
        text += '0';
    else if (first >= 'A' && first <= 'F')
        text += '0';
    if (digits.empty())
        text += '0';
    for (char c : digits)
        text += upper(c);
    text += 'h';
}

bool parse_hex(std::string_view digits, uint64_t& value)
{
    if (digits.empty() || digits.size() > 16)
        return false;
    uint64_t v = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else
            return false;
        v = v << 4 | d;
    }
    value = v;
    return true;
}

}  // namespace vx4list
