// ASCII character tests and upper-casing, as the C locale has them: a byte
// from 80h up is never a digit or a letter.
#pragma once

#include <string>

namespace frame {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Upper-cases the ASCII letters a-z, nothing else.
constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline void upper_case(std::string& text)
{
    for (char& c : text)
        c = upper_case(c);
}

}  // namespace frame
