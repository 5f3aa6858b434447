// Which words of an instruction may be data addresses, read from its
// opcode and ModRM byte.
#include "data_refs.h"

namespace vx4list {

namespace {

bool immediate_may_be_address(const ZydisDecodedInstruction& ins)
{
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT || ins.operand_width != 16 || ins.raw.imm[0].size != 16)
        return false;
    const uint8_t op = ins.opcode;
    if ((op >= 0xB8 && op <= 0xBF) || op == 0x68 || op == 0x3D)
        return true;  // MOV r16,imm; PUSH imm; CMP AX,imm
    if (op == 0xC7)
        return ins.raw.modrm.reg == 0;  // MOV r/m16,imm
    if (op == 0x81)
        return ins.raw.modrm.reg == 7;  // CMP r/m16,imm
    return false;
}

operand_segment segment_of(const ZydisDecodedInstruction& ins, bool bp_based)
{
    if (ins.attributes & ZYDIS_ATTRIB_HAS_SEGMENT_CS)
        return operand_segment::cs;
    if (ins.attributes & ZYDIS_ATTRIB_HAS_SEGMENT_DS)
        return operand_segment::ds;
    if (ins.attributes & (ZYDIS_ATTRIB_HAS_SEGMENT_ES | ZYDIS_ATTRIB_HAS_SEGMENT_SS | ZYDIS_ATTRIB_HAS_SEGMENT_FS |
                          ZYDIS_ATTRIB_HAS_SEGMENT_GS))
        return operand_segment::other;
    return bp_based ? operand_segment::other : operand_segment::ds;
}

}  // namespace

referring_words words_of(const ZydisDecodedInstruction& ins)
{
    referring_words w;
    if (immediate_may_be_address(ins)) {
        w.has_imm = true;
        w.imm = static_cast<uint16_t>(ins.raw.imm[0].value.u & 0xFFFF);
    }
    if (ins.address_width != 16)
        return w;
    const bool moffs = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && ins.opcode >= 0xA0 && ins.opcode <= 0xA3;
    if (moffs) {
        w.has_disp = true;
        w.disp = static_cast<uint16_t>(ins.raw.disp.value & 0xFFFF);
        w.segment = segment_of(ins, false);
        return w;
    }
    if (!(ins.attributes & ZYDIS_ATTRIB_HAS_MODRM) || ins.raw.disp.size != 16)
        return w;
    const uint8_t mod = ins.raw.modrm.mod, rm = ins.raw.modrm.rm;
    const bool direct = mod == 0 && rm == 6;
    if (mod != 2 && !direct)
        return w;
    w.has_disp = true;
    w.disp = static_cast<uint16_t>(ins.raw.disp.value & 0xFFFF);
    w.segment = segment_of(ins, !direct && (rm == 2 || rm == 3 || rm == 6));
    return w;
}

}  // namespace vx4list
