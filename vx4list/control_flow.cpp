// Branches and run ends by opcode.
#include "control_flow.h"

namespace vx4list {

namespace {

uint16_t relative_target(const ZydisDecodedInstruction& ins, uint16_t next_ip)
{
    return static_cast<uint16_t>(next_ip + static_cast<uint16_t>(ins.raw.imm[0].value.s & 0xFFFF));
}

bool has_cs_override(const ZydisDecodedInstruction& ins)
{
    return (ins.attributes & ZYDIS_ATTRIB_HAS_SEGMENT_CS) != 0;
}

// A near branch through a word at CS:[disp16] or CS:[reg+disp16].
bool reads_table(const ZydisDecodedInstruction& ins)
{
    if (!has_cs_override(ins) || ins.address_width != 16 || ins.operand_width != 16 || ins.raw.modrm.mod == 3)
        return false;
    const bool direct = ins.raw.modrm.mod == 0 && ins.raw.modrm.rm == 6;
    return direct || ins.raw.modrm.mod == 2;
}

}  // namespace

control_flow flow_of(const ZydisDecodedInstruction& ins, uint16_t next_ip)
{
    control_flow f;
    const bool short16 = ins.operand_width == 16;
    if (ins.opcode_map == ZYDIS_OPCODE_MAP_0F) {
        if (ins.opcode >= 0x80 && ins.opcode <= 0x8F && short16) {
            f.kind = flow_kind::conditional;
            f.target_ip = relative_target(ins, next_ip);
        }
        return f;
    }
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT)
        return f;
    const uint8_t op = ins.opcode;
    if ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE3)) {
        // LOOP and JCXZ through ECX (an address size prefix) count the same.
        f.kind = flow_kind::conditional;
        f.target_ip = relative_target(ins, next_ip);
        return f;
    }
    switch (op) {
    case 0xEB:
    case 0xE9:
        f.kind = short16 ? flow_kind::jump : flow_kind::stop;
        f.target_ip = relative_target(ins, next_ip);
        return f;
    case 0xE8:
        if (short16) {
            f.kind = flow_kind::call;
            f.target_ip = relative_target(ins, next_ip);
        }
        return f;
    case 0x9A:
    case 0xEA:
        if (short16) {
            f.kind = op == 0x9A ? flow_kind::far_call : flow_kind::far_jump;
            f.far_offset = static_cast<uint16_t>(ins.raw.imm[0].value.u);
            f.far_segment = static_cast<uint16_t>(ins.raw.imm[1].value.u);
        } else if (op == 0xEA) {
            f.kind = flow_kind::stop;
        }
        return f;
    case 0xC2:
    case 0xC3:
    case 0xCA:
    case 0xCB:
    case 0xCF:
        f.kind = flow_kind::stop;
        return f;
    case 0xCD: {
        const uint64_t number = ins.raw.imm[0].value.u & 0xFF;
        if (number == 0x20 || number == 0x27)
            f.kind = flow_kind::stop;
        else if (number == 0x21)
            f.kind = flow_kind::dos_call;
        return f;
    }
    case 0xFF:
        switch (ins.raw.modrm.reg) {
        case 2:
            if (reads_table(ins)) {
                f.kind = flow_kind::table_call;
                f.table_offset = static_cast<uint16_t>(ins.raw.disp.value & 0xFFFF);
            }
            return f;
        case 4:
            f.kind = reads_table(ins) ? flow_kind::table_jump : flow_kind::stop;
            f.table_offset = static_cast<uint16_t>(ins.raw.disp.value & 0xFFFF);
            return f;
        case 5:
            f.kind = flow_kind::stop;
            return f;
        default:
            return f;
        }
    default:
        return f;
    }
}

int ah_value(const ZydisDecodedInstruction& ins)
{
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT)
        return -1;
    if (ins.opcode == 0xB4)
        return static_cast<int>(ins.raw.imm[0].value.u & 0xFF);
    if (ins.opcode == 0xB8 && ins.operand_width == 16)
        return static_cast<int>((ins.raw.imm[0].value.u >> 8) & 0xFF);
    return -1;
}

}  // namespace vx4list
