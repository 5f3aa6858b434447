// An instruction as NASM writes it back into the same bytes: the mnemonic
// and the operands in the listing's spelling, with Near, Byte and Word
// where they force the program's own form, and the register-to-register
// forms NASM would encode with the other direction bit written with the
// preamble's mnemonics (MOVR, ADDR, ...).  Where no text gives the bytes
// back, the instruction is to be listed as DB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "decoder.h"

namespace vx4list {

// `branch` is the text of a relative branch's target (a label or a
// number), `short_distance` whether the target lies within a byte's reach
// of the next instruction.  False when the instruction is to be a DB line.
// `names` name data in place of an immediate word and of a memory
// operand's 16-bit displacement, and code in place of a far branch's
// offset, where not empty.
struct operand_names {
    std::string_view imm;
    std::string_view disp;
    std::string_view far_offset;  // the offset of a far branch's target
};

bool instruction_text(const decoded& d, std::string_view branch, bool short_distance, const operand_names& names,
                      std::string& mnemonic, std::string& operands);

// The instruction in the library's own words (Intel syntax), for the
// comment of a DB line.
void plain_text(const decoded& d, uint64_t address, std::string& text);

}  // namespace vx4list
