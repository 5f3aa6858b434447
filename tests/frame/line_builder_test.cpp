// The line builder: each field as its printf conversion writes it, and
// runs of spaces compressed as the whole line would be, wherever the runs
// and the calls that make them fall.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "frame/line_builder.h"
#include "tests/support/entab_reference.h"
#include "tests/support/program_bytes.h"
#include "tests/support/run_program.h"

using test_support::entab_reference;
using test_support::visible;

namespace {

TEST(LineBuilder, FieldsMatchTheirPrintfConversions)
{
    struct field_case {
        uint64_t value;
        int width;
    } cases[] = {{0, 4}, {0xB, 5}, {0xFFFF, 4}, {0x12345, 4}, {0xFFFFFF00u, 5}, {65535, 4}, {7, 0}, {1, 1},
                 {UINT64_MAX, 16}, {0x123456789ABCDEFull, 20}};
    frame::line_text line;
    for (const field_case& c : cases) {
        char expected[128];
        const auto v = static_cast<unsigned long long>(c.value);
        std::snprintf(expected, sizeof expected, "[%0*llX|%*llu|%-*llu]", c.width > 16 ? 16 : c.width, v, c.width,
                      v, c.width, v);
        // "[%0*llX|%*llu|%-*llu]"
        line.start({}).text("[").hex(c.value, c.width).text("|").dec(c.value, c.width).text("|")
            .dec_left(c.value, c.width).text("]");
        EXPECT_EQ(std::string(line.view()), expected) << c.value << " width " << c.width;
    }
}

TEST(LineBuilder, SpacedHexSignedDecimalAndCharacterMatchTheirPrintfConversions)
{
    struct field_case {
        int64_t value;
        int width;
    } cases[] = {{0, 5}, {0x100, 5}, {0x12345, 5}, {0x123456, 5}, {-1, 0}, {-2147483647 - 1, 0},
                 {INT64_MIN, 0}, {INT64_MAX, 3}, {-42, 6}, {9, 1}};
    frame::line_text line;
    for (const field_case& c : cases) {
        char expected[80];
        const auto u = static_cast<unsigned long long>(c.value);
        const auto d = static_cast<long long>(c.value);
        const char ch = static_cast<char>('A' + (u & 15));
        std::snprintf(expected, sizeof expected, "[%*llX|%*lld|%c]", c.width, u, c.width, d, ch);
        // "[%*llX|%*lld|%c]"
        line.start({}).text("[").hex_right(u, c.width).text("|").dec_signed(c.value, c.width).text("|").chr(ch)
            .text("]");
        EXPECT_EQ(std::string(line.view()), expected) << c.value << " width " << c.width;
    }
}

TEST(LineBuilder, FastFieldsMatchTheirPrintfConversions)
{
    frame::line_text line;
    for (uint32_t value : {0u, 0x9u, 0xABu, 0xFFFFu, 0x10000u, 0xFFFFFu, 0x123456u, 0xABCDEF01u}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%02X|%04X|%05X", value & 0xFF, value & 0xFFFF, value);
        // "%02X|%04X|%05X"
        line.start({}).hex2(value & 0xFF).word('|').hex4(value & 0xFFFF).word("|").hex5(value);
        EXPECT_EQ(std::string(line.view()), expected) << value;
    }
}

struct compress_case {
    const char* text;
    int16_t spacing;
    bool quote_aware;
    const char* expected;
};

std::string compressed(std::string_view text, int16_t spacing, bool quote_aware)
{
    const frame::tab_stops stops(spacing);
    frame::line_text line;
    line.start({.stops = &stops, .quote_aware = quote_aware, .cut_at_zero = true}).text(text);
    return std::string(line.view());
}

TEST(LineBuilder, CompressesRunsThatReachTabStops)
{
    const compress_case cases[] = {
        {"ab      c", 8, false, "ab\tc"},                // two letters, six spaces: one tab
        {"abcdefg h", 8, false, "abcdefg h"},            // one pending space at the stop stays
        {"a               b", 8, false, "a\t\tb"},       // stops at 8 and 16
        {"abc   ", 8, false, "abc   "},                  // trailing spaces remain
        {"abc     ", 8, false, "abc\t"},                 // a trailing run that reaches a stop
        {"a\tb     c", 8, false, "a\tb\tc"},             // a tab counts one column
        {"a  b   c", 1, false, "a  b   c"},              // spacing 1 never writes a tab
        {"ab      \nab      c", 8, false, "ab\t\nab\tc"},  // a newline restarts the columns
        {"x \"      \"      y", 8, true, "x \"      \"\ty"},  // quoted spaces stay
        {"x \"      \"      y", 8, false, "x \"\t \"\ty"},     // the plain rules ignore quotes
        {"\"ab\n        x", 8, true, "\"ab\n\tx"},            // a newline ends an open quote
        {"   ", 4, false, "   "},
        {"    ", 4, false, "\t"},
        {"a          b", 0, false, "a          b"},  // no spacing, no stops (and no endless loop)
    };
    for (const compress_case& c : cases) {
        EXPECT_EQ(visible(compressed(c.text, c.spacing, c.quote_aware)), visible(c.expected))
            << c.text << " spacing " << c.spacing;
        EXPECT_EQ(visible(entab_reference(c.text, c.spacing, c.quote_aware)), visible(c.expected)) << c.text;
    }
}

TEST(LineBuilder, AZeroByteEndsTheLineOnlyWhenTheRulesSaySo)
{
    const std::string text("ab      c\0      d", 17);
    EXPECT_EQ(visible(compressed(text, 8, false)), visible("ab\tc"));
    frame::line_text line;
    line.start({}).text(text).hex(0xAB, 2);
    EXPECT_EQ(std::string(line.view()), text + "AB");
    // Fields after the zero are dropped with the rest of the line.
    const frame::tab_stops stops(8);
    line.start({.stops = &stops, .cut_at_zero = true}).text(text).hex(0xAB, 2);
    EXPECT_EQ(visible(std::string(line.view())), visible("ab\tc"));
}

// A line made of fields, texts with spaces in them, pads and quoted texts
// in any order compresses exactly as its whole text would: a run may begin
// in one call and end in another.
TEST(LineBuilder, RunsSpanningCallsCompressAsTheWholeLine)
{
    test_support::random_words rng(7);
    const char some_chars[] = {'a', 'Z', '$', ';', '_', '(', ' '};
    for (int round = 0; round < 20000; ++round) {
        const auto tab = static_cast<int16_t>(rng() % 10);
        const bool quote_aware = rng() % 2 == 0;
        const frame::tab_stops stops(tab);
        frame::line_text text;
        frame::line_builder& line = text.start({.stops = &stops, .quote_aware = quote_aware, .cut_at_zero = true});
        std::string plain;
        for (int op = static_cast<int>(rng() % 12); op > 0; --op) {
            switch (rng() % 7) {
            case 0: {
                const uint32_t n = rng() % 20;
                if (rng() % 2 == 0)
                    line.pad(n);
                else
                    line.pad_to(static_cast<uint32_t>(plain.size()) + n);
                plain.append(n, ' ');
                break;
            }
            case 1: {
                const char c = some_chars[rng() % std::size(some_chars)];
                line.chr(c);
                plain += c;
                break;
            }
            case 2:
                line.word("DB");
                plain += "DB";
                break;
            case 3:
                if (quote_aware) {
                    const std::string quoted = std::string(rng() % 4, ' ') + "Hi" + std::string(rng() % 9, ' ');
                    line.quoted(quoted.data(), quoted.size());
                    plain += "\"" + quoted + "\"";
                }
                break;
            case 4: {
                const std::string words = std::string(rng() % 3, ' ') + "a b" + std::string(rng() % 11, ' ');
                line.text(words);
                plain += words;
                break;
            }
            case 5: {
                const uint32_t value = rng() % 0x100000;
                const int width = 2 + static_cast<int>(rng() % 6);
                char field[32];
                if (rng() % 2 == 0) {
                    line.dec_left(value, width);
                    std::snprintf(field, sizeof field, "%-*u", width, value);
                } else {
                    line.hex_right(value, width);
                    std::snprintf(field, sizeof field, "%*X", width, value);
                }
                plain += field;
                break;
            }
            default: {
                const uint32_t value = rng() % 0x100000;
                const int digits = 2 + static_cast<int>(rng() % 4);
                line.hex(value, digits);
                char field[16];
                std::snprintf(field, sizeof field, "%0*X", digits, value);
                plain += field;
                break;
            }
            }
        }
        ASSERT_EQ(line.column(), plain.size());
        ASSERT_EQ(visible(std::string(line.view())), visible(entab_reference(plain, tab, quote_aware)))
            << "tab " << tab << ", line \"" << plain << "\"";
    }
}

// Past the columns of the stop table the stops are worked out as they come.
TEST(LineBuilder, RunsBeyondTheStopTable)
{
    const frame::tab_stops stops(8);
    frame::line_text text;
    const std::string start(260, 'x');
    text.start({.stops = &stops}).word(start).pad_to(283).word(';').pad(40).word('!');
    const std::string plain = start + std::string(23, ' ') + ";" + std::string(40, ' ') + "!";
    EXPECT_EQ(visible(std::string(text.view())), visible(entab_reference(plain, 8, false)));
}

// The fields of a reserved run write what the builder's fields of the same
// names write, after a run of spaces pending from the tables or beyond them.
TEST(LineBuilder, ReservedFieldsWriteAsTheBuilderFields)
{
    const frame::tab_stops stops(8);
    const frame::line_rules rules{.stops = &stops, .quote_aware = true, .cut_at_zero = true};
    char piece_text[128];
    frame::line_piece piece;
    ASSERT_TRUE(frame::line_builder(piece_text, sizeof piece_text, rules, 3).pad(5).word("DB").pad(3).to_piece(piece));
    std::array<char, 8> block{};
    std::memcpy(block.data(), "a  b", 4);
    for (uint32_t lead : {0u, 5u, 150u})
        for (uint32_t spaces : {0u, 1u, 7u, 40u}) {
            frame::line_text general, reserved;
            general.start(rules).word(std::string(lead, 'x')).pad(spaces);
            reserved.start(rules).word(std::string(lead, 'x')).pad(spaces);
            // "%c%05X%02X%04X%s" then "\"%s\"" and a piece, twice, once each way
            general.line().word('L').hex5(0x1ABCD).zero_if(true).hex2(0xAB).hex4(0x1234).word("h;");
            general.line().quoted(block, 4).start_with(piece);
            reserved.line().reserve<1 + 8 + 1 + 2 + 4 + 2 + 10 + 16>().word('L').hex5(0x1ABCD).zero_if(true).hex2(0xAB)
                .hex4(0x1234).word("h;").quoted(block, 4).start_with(piece);
            EXPECT_EQ(visible(std::string(reserved.view())), visible(std::string(general.view())))
                << lead << " then " << spaces;
        }
}

TEST(LineBuilder, ALineLongerThanItsBufferIsRefusedNotOverrun)
{
    constexpr size_t room = frame::line_builder::overshoot + 8;
    char out[room + 8];
    frame::line_builder line(out, room, {});
    line.text(std::string(room - 2, 'a'));
    EXPECT_THROW(line.text("too long"), std::length_error);
    // The fields of a fixed size too, however many.
    frame::line_builder fields(out, room, {});
    EXPECT_THROW(
        for (size_t i = 0; i < room; ++i) fields.hex2(0xAB), std::length_error);
    // A reserved run that does not fit, the run of spaces before it
    // counted, is refused before any of it is written.
    for (uint32_t spaces : {0u, 20u, 200u}) {
        frame::line_builder reserving(out, room, {});
        reserving.word(std::string(room - 40, 'a')).pad(spaces);
        EXPECT_THROW(reserving.reserve<40>().hex4(0xABCD), std::length_error) << spaces;
    }
    // A buffer smaller than a field may write is refused at once.
    EXPECT_THROW(frame::line_builder(out, frame::line_builder::overshoot - 1, {}), std::length_error);
    frame::line_text text;
    EXPECT_THROW(text.start({}).text(std::string(frame::line_text::room + 1, 'a')), std::length_error);
}

}  // namespace
