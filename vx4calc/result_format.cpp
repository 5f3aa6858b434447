// Number texts with digit grouping, and the three forms of the result line.
#include "result_format.h"

#include <cstdio>

namespace vx4calc {
namespace {

constexpr std::size_t number_field = 22;

// Digits of `magnitude`, a `separator` between groups of `group` counted from the right.
std::string grouped_digits(uint64_t magnitude, unsigned base, std::size_t group, char separator)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string reversed;
    std::size_t in_group = 0;
    do {
        if (in_group == group) {
            reversed += separator;
            in_group = 0;
        }
        reversed += digits[magnitude % base];
        magnitude /= base;
        ++in_group;
    } while (magnitude != 0);
    return std::string(reversed.rbegin(), reversed.rend());
}

// The number text of `value` in the display base and width, with digit grouping.
std::string number_text(const calc_state& st)
{
    if (st.display_base == 10) {
        int64_t n = st.short_mode ? static_cast<int64_t>(st.value & 0xFFFFu)
                                  : static_cast<int64_t>(st.value);
        int64_t half = st.short_mode ? 0x8000 : 0x80000000LL;
        if (n >= half)
            n -= 2 * half;
        std::string text = grouped_digits(static_cast<uint64_t>(n < 0 ? -n : n), 10, 3, ',');
        return n < 0 ? "-" + text : text;
    }
    uint32_t n = st.short_mode ? st.value & 0xFFFFu : st.value;
    return grouped_digits(n, static_cast<unsigned>(st.display_base), 4, ' ');
}

}  // namespace

std::string result_line(const calc_state& st, bool invalid)
{
    char line[64];
    switch (st.seg_display) {
    case seg_form::segment_offset:
        std::snprintf(line, sizeof line, "%14s%04X:%04X\n", " ", st.segment & 0xFFFFu,
                      st.value & 0xFFFFu);
        break;
    case seg_form::linear: {
        unsigned long linear = ((st.segment & 0xFFFFul) * 16 + (st.value & 0xFFFFul)) & 0xFFFFFul;
        std::snprintf(line, sizeof line, "%17s%05lXh\n", " ", linear);
        break;
    }
    case seg_form::none: {
        std::string text = invalid ? std::string() : number_text(st);
        if (text.size() > number_field)
            text.erase(0, text.size() - number_field);
        std::snprintf(line, sizeof line, " %22s %c%c\n", text.c_str(),
                      invalid ? '?' : st.base_letter, st.short_mode ? ' ' : 'L');
        break;
    }
    }
    return line;
}

}  // namespace vx4calc
