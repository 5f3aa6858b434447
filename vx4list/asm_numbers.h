// Hexadecimal numbers in the assembler's form (0BEFCh), as the listing
// writes its operands.
#pragma once

#include <cstdint>
#include <string>

namespace vx4list {

// Appends `value` as an assembler number: upper-case hex digits, at least
// two, a leading 0 before a letter, and a trailing 'h' (9 -> 09h,
// 0xBEFC -> 0BEFCh, 0x4C00 -> 4C00h).
void append_asm_number(std::string& text, uint64_t value);

}  // namespace vx4list
