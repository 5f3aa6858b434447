// Assembler numbers: hex digits, a leading 0 before a letter, and 'h'.
#include "asm_numbers.h"

#include "frame/line_builder.h"

namespace vx4list {

void append_asm_number(std::string& text, uint64_t value)
{
    const size_t at = text.size();
    frame::append_hex(text, value, 2);
    if (text[at] >= 'A')
        text.insert(at, 1, '0');
    text += 'h';
}

}  // namespace vx4list
