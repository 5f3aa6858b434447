// The hexadecimal and one-digit option value readers.
#include <gtest/gtest.h>

#include "frame/option_values.h"

namespace {

// Runs the hexadecimal and the one-digit reader over tables of option texts, with prefixes, signs,
// leading spaces and texts that hold no value.
TEST(OptionValues, HexReadsAtMostFiveCharacters)
{
    // The 0x prefix uses up two of the five characters, so "0x12345" is cut to "0x123". A minus
    // sign wraps the value in 32 bits: "-2" gives 0xFFFFFFFE.
    struct hex_case {
        const char* text;
        bool given;
        uint32_t value;
    } cases[] = {
        {"100", true, 0x100},     {"fffff", true, 0xFFFFF}, {"123456", true, 0x12345},
        {"  1F", true, 0x1F},     {"0x1F", true, 0x1F},     {"0x12345", true, 0x123},
        {"", false, 0},           {"G", false, 0},          {"-1", false, 0},
        {"-2", true, 0xFFFFFFFE}, {"1Z", true, 1},
    };
    for (const hex_case& c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(frame::read_hex_value(c.text, value), c.given) << c.text;
        if (c.given) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(OptionValues, DigitReadsOneCharacter)
{
    struct digit_case {
        const char* text;
        int16_t value;
    } cases[] = {{"4", 4}, {"12", 1}, {"0", 0}, {"", -1}, {"X", -1}, {"-", -1}, {" 5", 5}};
    for (const digit_case& c : cases)
        EXPECT_EQ(frame::read_digit(c.text), c.value) << c.text;
}

}  // namespace
