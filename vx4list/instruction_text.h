// An instruction as the disassembler prints it ("rep movsb", "jmp short
// 0x108", "mov byte [bx+0x2],0xff") in the listing's form: mnemonics,
// prefixes and registers in upper case, numbers as the assembler writes
// them, Short, Byte Ptr, Word Ptr, DWord Ptr and the like.
#pragma once

#include <string>
#include <string_view>

#include "disasm_line.h"

namespace vx4list {

// Where a branch's number stands in the translated operands.
struct text_range {
    size_t begin = 0;
    size_t end = 0;
};

// Splits `text` into the mnemonic field (prefix words and the mnemonic,
// one space apart) and the operands, both translated.  When `branch` is
// given, `number` receives the place of its number in the operands.
void translate_instruction(std::string_view text, const branch_operand* branch, std::string& mnemonic,
                           std::string& operands, text_range* number = nullptr);

}  // namespace vx4list
