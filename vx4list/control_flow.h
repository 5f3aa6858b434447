// What an instruction does to the flow of control, read from its opcode:
// the branches the walk follows and the instructions that end a run of
// code.
#pragma once

#include <cstdint>

#include "decoder.h"

namespace vx4list {

enum class flow_kind : uint8_t {
    next,         // goes on with the next instruction
    conditional,  // Jcc, LOOP, LOOPE, LOOPNE, JCXZ: the target and the next
    jump,         // near or short JMP: the target only
    call,         // near CALL: the target and the next
    far_jump,     // JMP seg:off
    far_call,     // CALL seg:off
    table_jump,   // JMP Word Ptr CS:[...+disp]: the table's entries only
    table_call,   // CALL Word Ptr CS:[...+disp]: the entries and the next
    stop,         // RET, RETF, IRET, INT 20h, INT 27h, an indirect JMP
    dos_call,     // INT 21h: stops when AH asks DOS to end the program
};

struct control_flow {
    flow_kind kind = flow_kind::next;
    uint16_t target_ip = 0;  // near branches: the target's offset in the code segment
    uint16_t far_offset = 0;
    uint16_t far_segment = 0;
    uint16_t table_offset = 0;  // table branches: the displacement
};

// `next_ip`: the offset in the code segment after the instruction.
control_flow flow_of(const ZydisDecodedInstruction& ins, uint16_t next_ip);

// The value an instruction gives AH when it is MOV AH,imm or MOV AX,imm;
// -1 when it sets none that way.
int ah_value(const ZydisDecodedInstruction& ins);

// Whether the instruction ends the program through DOS with AH = `ah`.
inline bool ends_program(int ah) { return ah == 0x00 || ah == 0x31 || ah == 0x4C; }

}  // namespace vx4list
