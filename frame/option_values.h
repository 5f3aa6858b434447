// Option words: prefixes, the once rule and the value readers.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

#include "tool_variant.h"

namespace frame {

bool is_option_word(const tool_variant& variant, const std::string& word);

// One seen flag per option letter (or letter pair mapped to a spare code).
class seen_flags {
public:
    // Tests and sets: true when the option had been seen already.
    bool repeat(unsigned char option)
    {
        bool was = seen_[option];
        seen_[option] = true;
        return was;
    }

    bool seen(unsigned char option) const { return seen_[option]; }
    void mark(unsigned char option) { seen_[option] = true; }

private:
    std::bitset<256> seen_;
};

// A hexadecimal value as "%5lX" reads it into a 32-bit variable preset to
// all ones; false when nothing was read or the result is still all ones.
bool read_hex_value(const char* text, uint32_t& value);

// One decimal digit as "%1i" reads it into a 16-bit variable preset to -1.
int16_t read_digit(const char* text);

}  // namespace frame
