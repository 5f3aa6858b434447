// The listing's line builder compresses exactly as the frame's quote-aware
// entab_line does on the whole line, for every tab spacing, wherever its
// runs of spaces and its quoted texts fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "frame/line_writer.h"
#include "frame/data_line_builder.h"
#include "tests/support/program_bytes.h"

namespace {

TEST(LineBuilder, MatchesTheFramesCompression)
{
    test_support::random_words rng(7);
    const char some_chars[] = {'a', 'Z', '$', ';', '_', '('};
    for (int round = 0; round < 20000; ++round) {
        const int16_t tab = static_cast<int16_t>(rng() % 10);
        const frame::tab_stops stops(tab);
        char out[frame::line_builder::capacity];
        frame::line_builder line(out, stops);
        std::string plain;
        bool after_spaces = false;  // a run must end before the next one starts
        for (int op = static_cast<int>(rng() % 12); op > 0; --op) {
            switch (rng() % 5) {
            case 0: {
                if (after_spaces)
                    continue;
                const uint32_t n = rng() % 20;
                if (rng() % 2 == 0)
                    line.pad(n);
                else
                    line.pad_to(static_cast<uint32_t>(plain.size()) + n);
                plain.append(n, ' ');
                after_spaces = n > 0;
                continue;
            }
            case 1: {
                const char c = some_chars[rng() % std::size(some_chars)];
                line.character(c);
                plain += c;
                break;
            }
            case 2:
                line.text("DB");
                plain += "DB";
                break;
            case 3: {
                const std::string text = std::string(rng() % 4, ' ') + "Hi" + std::string(rng() % 9, ' ');
                line.quoted(text.data(), text.size());
                plain += "\"" + text + "\"";
                break;
            }
            default: {
                const uint32_t value = rng() % 0x100000;
                const int digits = 2 + static_cast<int>(rng() % 4);
                line.hex(value, digits);
                char text[16];
                std::snprintf(text, sizeof text, "%0*X", digits, value);
                plain += text;
                break;
            }
            }
            after_spaces = false;
        }
        std::string expected = plain;
        if (tab > 0)
            frame::entab_line(expected, tab, true);
        ASSERT_EQ(std::string(out, line.size()), expected) << "tab " << tab << ", line \"" << plain << "\"";
        ASSERT_EQ(line.column(), plain.size());
    }
}

// Past the columns of the stop table the stops are worked out as they come.
TEST(LineBuilder, RunsBeyondTheStopTable)
{
    const frame::tab_stops stops(8);
    char out[2 * frame::line_builder::capacity];  // more than a listing line needs
    frame::line_builder line(out, stops);
    std::string plain(260, 'x');
    line.text(plain).pad_to(283).character(';');
    plain += std::string(23, ' ') + ";";
    frame::entab_line(plain, 8, true);
    EXPECT_EQ(std::string(out, line.size()), plain);
}

}  // namespace
