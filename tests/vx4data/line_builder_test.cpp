// The listing's line builder compresses exactly as the frame's quote-aware
// entab_line does on the whole line, for every tab spacing.
#include <gtest/gtest.h>

#include <random>

#include "frame/line_writer.h"
#include "frame/tool_context.h"
#include "line_builder.h"
#include "tests/support/program_bytes.h"

namespace {

TEST(LineBuilder, MatchesTheFramesCompression)
{
    test_support::random_words rng(7);
    const char some_chars[] = {'a', 'Z', '"', ' ', '$', ';', '\t', '_'};
    for (int round = 0; round < 20000; ++round) {
        // Spacings run from 0 to 9, where 0 stands for no compression at all.
        const int16_t tab = static_cast<int16_t>(rng() % 10);
        vx4data::line_builder line(tab);
        std::string plain;
        bool quoted_open = false;
        // Up to eleven random pieces make a line; with none, the empty line is checked too.
        for (int op = static_cast<int>(rng() % 12); op > 0; --op) {
            switch (rng() % 5) {
            case 0: {
                const uint32_t n = rng() % 20;
                line.add_spaces(n);
                plain.append(n, ' ');
                break;
            }
            case 1: {
                const char c = some_chars[rng() % std::size(some_chars)];
                line.add_char(c);
                plain += c;
                quoted_open ^= c == '"';
                break;
            }
            case 2: {
                line.add_word("DB", 2);
                plain += "DB";
                break;
            }
            case 3: {
                // Blanks just inside both quotes are the hard case: they touch blanks outside that
                // may be compressed, and must themselves stay as they are.
                const std::string text = std::string(rng() % 4, ' ') + "Hi" + std::string(rng() % 9, ' ');
                line.add_quoted(text.data(), text.size());
                plain += "\"" + text + "\"";
                break;
            }
            default: {
                const uint32_t value = rng() % 0x100000;
                // The width can be less than the value needs, and then no digit is lost: 12345h
                // with width 2 is still 12345, as %0*X prints it.
                const int digits = 2 + static_cast<int>(rng() % 4);
                line.add_hex(value, digits);
                char text[16];
                std::snprintf(text, sizeof text, "%0*X", digits, value);
                plain += text;
                break;
            }
            }
        }
        std::string expected = plain;
        if (tab > 0)
            frame::entab_line(expected, tab, true);
        // The line is finished in a statement of its own, before its size is read; inside one
        // argument list the order of the two calls would not be fixed.
        const char* built = line.finish();
        ASSERT_EQ(std::string(built, line.size()), expected) << "tab " << tab << ", line \"" << plain << "\"";
    }
}

}  // namespace
