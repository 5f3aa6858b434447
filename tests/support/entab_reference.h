// The plain statement of space-to-tab compression that the tests hold the
// report's line builder to: a run of spaces becomes a tab at each tab stop
// it reaches (a single space when only one space led up to the stop), the
// spaces after its last stop stay; every byte takes one column, a line end
// starts the columns again, a zero byte ends the text, and the quote-aware
// form leaves spaces between double quotes alone.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace test_support {

inline std::string entab_reference(std::string_view in, int spacing, bool quote_aware)
{
    std::string out;
    size_t col = 0;
    bool in_quote = false;
    for (size_t i = 0; i < in.size() && in[i] != '\0';) {
        const char c = in[i];
        if (c != ' ' || in_quote) {
            out += c;
            ++col;
            ++i;
            if (c == '\n') {
                col = 0;
                in_quote = false;
            } else if (quote_aware && c == '"') {
                in_quote = !in_quote;
            }
            continue;
        }
        size_t end = i;
        while (end < in.size() && in[end] == ' ')
            ++end;
        const size_t to = col + (end - i);
        size_t last = col;  // the run's column written up to
        if (spacing > 0) {
            const auto tab = static_cast<size_t>(spacing);
            for (size_t stop = (col / tab + 1) * tab; stop <= to; stop += tab) {
                out += stop - last > 1 ? '\t' : ' ';
                last = stop;
            }
        }
        out.append(to - last, ' ');
        col = to;
        i = end;
    }
    return out;
}

}  // namespace test_support
