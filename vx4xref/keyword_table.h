// The words of five or more characters in a listing that are never symbols:
// mnemonics and operand keywords.
#pragma once

#include <string_view>

namespace vx4xref {

// True when `token` starts with a digit, or when no keyword begins with it
// (upper and lower case differ).
bool is_symbol(std::string_view token);

}  // namespace vx4xref
