// An instruction as the disassembler prints it ("rep movsb", "jmp short
// 0x108", "mov byte [bx+0x2],0xff") in the listing's form: mnemonics,
// prefixes and registers in upper case, numbers as the assembler writes
// them, Short, Byte Ptr, Word Ptr, DWord Ptr and the like.
#pragma once

#include <string>
#include <string_view>

#include "disasm_line.h"

namespace vx4list {

// Splits `text` into the mnemonic field (prefix words and the mnemonic,
// one space apart) and the operands, both translated.  When `branch` is
// given, its number is written as `label` if that is not empty.
void translate_instruction(std::string_view text, const branch_operand* branch, std::string_view label,
                           std::string& mnemonic, std::string& operands);

}  // namespace vx4list
