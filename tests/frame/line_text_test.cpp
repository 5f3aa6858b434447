// line_text writes each field as its printf conversion would.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "frame/line_text.h"

namespace {

// Uses snprintf as the reference for line_text: each case builds the same bracketed line with
// printf conversions and with chained field calls, then compares the two. One line_text object
// serves all cases of a test, so start has to drop the previous line. Widths are minimums, so a
// value wider than its field must come out whole.
TEST(LineText, FieldsMatchTheirPrintfConversions)
{
    struct field_case {
        uint64_t value;
        int width;
    } cases[] = {{0, 4}, {0xB, 5}, {0xFFFF, 4}, {0x12345, 4}, {0xFFFFFF00u, 5}, {65535, 4}, {7, 0}, {1, 1}};
    frame::line_text line;
    for (const field_case& c : cases) {
        char expected[64];
        const auto v = static_cast<unsigned long long>(c.value);
        // Each star takes its width from the argument before the value. For 0xB and width 5 the
        // line is "[0000B|   11|11   ]".
        std::snprintf(expected, sizeof expected, "[%0*llX|%*llu|%-*llu]", c.width, v, c.width, v, c.width, v);
        line.start().text("[").hex(c.value, c.width).text("|").dec(c.value, c.width).text("|").dec_left(c.value, c.width).text("]");
        EXPECT_EQ(std::string(line.view()), expected) << c.value << " width " << c.width;
    }
}

TEST(LineText, SpacedHexSignedDecimalAndCharacterMatchTheirPrintfConversions)
{
    struct field_case {
        int64_t value;
        int width;
    } cases[] = {{0, 5}, {0x100, 5}, {0x12345, 5}, {0x123456, 5}, {-1, 0}, {-2147483647 - 1, 0},
                 {INT64_MIN, 0}, {INT64_MAX, 3}, {-42, 6}, {9, 1}};
    frame::line_text line;
    for (const field_case& c : cases) {
        char expected[80];
        // The cast wraps modulo 2^64, so -1 reaches the hex field as sixteen F digits.
        const auto u = static_cast<unsigned long long>(c.value);
        const auto d = static_cast<long long>(c.value);
        // The low four bits pick a letter from A to P: 9 gives J, -1 gives P.
        const char ch = static_cast<char>('A' + (u & 15));
        std::snprintf(expected, sizeof expected, "[%*llX|%*lld|%c]", c.width, u, c.width, d, ch);
        line.start().text("[").hex_right(u, c.width).text("|").dec_signed(c.value, c.width).text("|").chr(ch).text("]");
        EXPECT_EQ(std::string(line.view()), expected) << c.value << " width " << c.width;
    }
}

TEST(LineText, StartBeginsAnEmptyLine)
{
    frame::line_text line;
    line.start().text("a much longer first line").hex(0xABC, 8);
    EXPECT_EQ(std::string(line.start().text("x").view()), "x");
}

}  // namespace
