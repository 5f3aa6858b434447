// Hexadecimal numbers in the assembler's form (0BEFCh), as the listing
// writes its operands.
#pragma once

#include <string>
#include <string_view>

namespace vx4list {

// Appends the hex digits `digits` (any case, no prefix) as an assembler
// number: upper case, at least two digits, a leading 0 before a letter, and
// a trailing 'h' (9 -> 09h, befc -> 0BEFCh, 4c00 -> 4C00h).
void append_asm_hex(std::string& text, std::string_view digits);

}  // namespace vx4list
