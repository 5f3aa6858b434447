// The option value readers, built on sscanf so that they accept exactly
// what the conversions "%5lX" and "%1i" accept.
#include "option_values.h"

#include <cstdio>
#include <cstring>

namespace frame {

bool is_option_word(const tool_variant& variant, const std::string& word)
{
    return !word.empty() && std::strchr(variant.option_prefixes, word[0]) != nullptr;
}

bool read_hex_value(const char* text, uint32_t& value)
{
    unsigned long read = 0xFFFFFFFFul;
    if (std::sscanf(text, "%5lX", &read) != 1)
        return false;
    uint32_t cut = static_cast<uint32_t>(read);  // the variable is 32 bits wide
    if (cut == 0xFFFFFFFFu)
        return false;
    value = cut;
    return true;
}

int16_t read_digit(const char* text)
{
    int digit = -1;
    if (std::sscanf(text, "%1i", &digit) != 1)
        return -1;
    return static_cast<int16_t>(digit);
}

}  // namespace frame
