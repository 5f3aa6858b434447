// Number texts with digit grouping, and the three forms of the result line.
#include "result_format.h"

#include "frame/line_builder.h"

namespace vx4calc {
namespace {

// Turns the calculator state into display text. number_text reduces the value to the active width,
// reads it as signed only in base 10, and passes the magnitude to grouped_digits. result_line uses
// that text when no segment form is selected; the other two forms print segment and value
// directly.
constexpr std::size_t number_field = 22;

// Digits of `magnitude`, a `separator` between groups of `group` counted from the right.
std::string grouped_digits(uint64_t magnitude, unsigned base, std::size_t group, char separator)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string reversed;
    std::size_t in_group = 0;
    // Runs once even for zero, which gives "0"; digits come out lowest first.
    do {
        // Added only when another digit follows, so 999 gets no leading separator.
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
        // Two's complement by hand: short FFFF is 65535, less 65536 gives -1.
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
    frame::line_text line;
    frame::line_builder& b = line.start(frame::line_rules{});
    switch (st.seg_display) {
    case seg_form::segment_offset:  // "%14s%04X:%04X\n"
        b.pad(14).hex4(st.segment & 0xFFFFu).word(':').hex4(st.value & 0xFFFFu).text("\n");
        break;
    case seg_form::linear: {  // "%17s%05lXh\n"
        const uint32_t linear = ((st.segment & 0xFFFFu) * 16 + (st.value & 0xFFFFu)) & 0xFFFFFu;
        b.pad(17).hex(linear, 5).text("h\n");
        break;
    }
    case seg_form::none: {  // " %22s %c%c\n"
        std::string text = invalid ? std::string() : number_text(st);
        if (text.size() > number_field)
            text.erase(0, text.size() - number_field);
        b.pad(static_cast<uint32_t>(1 + number_field - text.size())).text(text).text(" ");
        b.chr(invalid ? '?' : st.base_letter).chr(st.short_mode ? ' ' : 'L').text("\n");
        break;
    }
    }
    return std::string(line.view());
}

}  // namespace vx4calc
