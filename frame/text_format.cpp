// printf into a std::string: one pass into a small buffer for short lines.
#include "text_format.h"

#include <cstdarg>
#include <cstdio>

namespace frame {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    // Report lines are short: one pass into a small buffer is the usual case.
    char small[256];
    int size = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string text;
    if (size > 0 && static_cast<size_t>(size) < sizeof small) {
        text.assign(small, static_cast<size_t>(size));
    } else if (size > 0) {
        text.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<size_t>(size));
    }
    va_end(again);
    return text;
}

}  // namespace frame
