// The words of an instruction that may be the address of a data item: the
// immediate word of MOV, PUSH and CMP, and the 16-bit displacement of a
// memory operand (LEA's among them), with the segment register the memory
// operand goes through.
#pragma once

#include <cstdint>

#include <Zydis/Zydis.h>

namespace vx4list {

enum class operand_segment : uint8_t { ds, cs, other };

struct referring_words {
    bool has_imm = false;
    uint16_t imm = 0;
    bool has_disp = false;
    uint16_t disp = 0;
    operand_segment segment = operand_segment::ds;
};

referring_words words_of(const ZydisDecodedInstruction& ins);

}  // namespace vx4list
