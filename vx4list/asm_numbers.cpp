// Assembler numbers from the disassembler's hex digits.
#include "asm_numbers.h"

#include "frame/ascii.h"

namespace vx4list {

using frame::upper_case;

void append_asm_hex(std::string& text, std::string_view digits)
{
    // One leading 0 makes a single digit two, or puts a digit before a letter.
    const char first = digits.empty() ? '0' : upper_case(digits[0]);
    if (digits.size() < 2 || (first >= 'A' && first <= 'F'))
        text += '0';
    if (digits.empty())
        text += '0';
    const size_t at = text.size();
    text.append(digits);
    for (size_t i = at; i < text.size(); ++i)
        text[i] = upper_case(text[i]);
    text += 'h';
}

}  // namespace vx4list
