// From the decoded instruction to the listing's text.  The rules say where
// NASM, given the plain text, would pick other bytes than the program's.
#include "instruction_text.h"

#include <array>

#include "asm_numbers.h"
#include "frame/line_builder.h"
#include "frame/ascii.h"

namespace vx4list {

namespace {

// The library's names upper-cased, made once for every mnemonic and
// register: the listing writes one or more for each instruction.
class upper_names {
public:
    upper_names()
    {
        for (int m = 0; m <= ZYDIS_MNEMONIC_MAX_VALUE; ++m)
            mnemonics_[static_cast<size_t>(m)] = upper(ZydisMnemonicGetString(static_cast<ZydisMnemonic>(m)));
        for (int r = 0; r <= ZYDIS_REGISTER_MAX_VALUE; ++r)
            registers_[static_cast<size_t>(r)] = upper(ZydisRegisterGetString(static_cast<ZydisRegister>(r)));
    }
    const std::string& mnemonic(ZydisMnemonic m) const { return mnemonics_[static_cast<size_t>(m)]; }
    const std::string& reg(ZydisRegister r) const { return registers_[static_cast<size_t>(r)]; }

private:
    static std::string upper(const char* name)
    {
        std::string text = name ? name : "";
        for (char& c : text)
            c = frame::upper_case(c);
        return text;
    }
    std::array<std::string, ZYDIS_MNEMONIC_MAX_VALUE + 1> mnemonics_;
    std::array<std::string, ZYDIS_REGISTER_MAX_VALUE + 1> registers_;
};

const upper_names& names_upper()
{
    static const upper_names names;
    return names;
}

void append_register(std::string& out, ZydisRegister r) { out += names_upper().reg(r); }

void append_upper(std::string& out, std::string_view word)
{
    for (char c : word)
        out += frame::upper_case(c);
}

uint64_t mask_of(uint16_t bits) { return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1; }

bool is_string_op(const ZydisDecodedInstruction& ins)
{
    const uint8_t op = ins.opcode;
    return ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT &&
           ((op >= 0xA4 && op <= 0xA7) || (op >= 0xAA && op <= 0xAF) || (op >= 0x6C && op <= 0x6F));
}

bool compares(const ZydisDecodedInstruction& ins)
{
    return ins.opcode == 0xA6 || ins.opcode == 0xA7 || ins.opcode == 0xAE || ins.opcode == 0xAF;
}

const char* segment_name(uint8_t prefix)
{
    switch (prefix) {
    case 0x26: return "ES";
    case 0x2E: return "CS";
    case 0x36: return "SS";
    case 0x3E: return "DS";
    case 0x64: return "FS";
    case 0x65: return "GS";
    default: return nullptr;
    }
}

// The prefixes, checked against what NASM writes for the text: each kind
// once, in NASM's order (LOCK or REP, the segment, the operand size, the
// address size).
struct prefix_set {
    const char* segment = nullptr;
    bool lock = false;
    uint8_t rep = 0;  // F2h or F3h
    bool operand_size = false;
    bool address_size = false;
};

bool read_prefixes(const ZydisDecodedInstruction& ins, prefix_set& p)
{
    int last_rank = -1;
    for (uint8_t i = 0; i < ins.raw.prefix_count; ++i) {
        const auto& raw = ins.raw.prefixes[i];
        // REP and REPNE count as the string instructions' own.
        const bool rep = raw.value == 0xF2 || raw.value == 0xF3;
        if (raw.type != ZYDIS_PREFIX_TYPE_EFFECTIVE && !(rep && raw.type == ZYDIS_PREFIX_TYPE_MANDATORY))
            return false;
        int rank = 0;
        if (const char* s = segment_name(raw.value)) {
            if (p.segment)
                return false;
            p.segment = s;
            rank = 1;
        } else if (raw.value == 0xF0 || raw.value == 0xF2 || raw.value == 0xF3) {
            if (p.lock || p.rep)
                return false;
            if (raw.value == 0xF0)
                p.lock = true;
            else
                p.rep = raw.value;
            rank = 0;
        } else if (raw.value == 0x66) {
            if (p.operand_size)
                return false;
            p.operand_size = true;
            rank = 2;
        } else if (raw.value == 0x67) {
            if (p.address_size)
                return false;
            p.address_size = true;
            rank = 3;
        } else {
            return false;
        }
        if (rank < last_rank)
            return false;
        last_rank = rank;
    }
    return true;
}

// Forms NASM never writes for the text the library gives them.
bool nasm_writes_other_form(const ZydisDecodedInstruction& ins, const ZydisDecodedOperand* ops)
{
    const uint8_t op = ins.opcode;
    const auto& m = ins.raw.modrm;
    const bool reg_form = (ins.attributes & ZYDIS_ATTRIB_HAS_MODRM) && m.mod == 3;
    if (ins.opcode_map == ZYDIS_OPCODE_MAP_0F) {
        if (op >= 0x90 && op <= 0x9F)
            return m.reg != 0;  // SETcc takes any reg field
        if (op == 0xB7 || op == 0xBF)
            return ins.operand_width == 16;  // MOVZX and MOVSX of a word into a word
        if (op >= 0xC8 && op <= 0xCF)
            return ins.operand_width == 16;  // BSWAP of a word
        return op >= 0x20 && op <= 0x26 && m.mod != 3;  // MOV to and from CRn, DRn, TRn take any mod
    }
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT)
        return false;
    switch (op) {
    case 0x80:
    case 0x81:
        return reg_form && m.rm == 0;  // NASM takes the accumulator's own form
    case 0x82:
        return true;
    case 0x86:
    case 0x87:
        // XCHG with the accumulator has a one-byte form of its own.
        return reg_form && op == 0x87 && (m.reg == 0 || m.rm == 0);
    case 0x8A:
    case 0x8B:
    case 0x88:
    case 0x89:
        return (m.mod == 0 && m.rm == 6 && m.reg == 0);  // [moffs] with the accumulator
    case 0xC0:
    case 0xC1:
        return m.reg == 6 || (ops[1].imm.value.u & 0xFF) == 1;
    case 0xD0:
    case 0xD1:
    case 0xD2:
    case 0xD3:
        return m.reg == 6;
    case 0xC6:
    case 0xC7:
        return reg_form;
    case 0xF6:
    case 0xF7:
        return m.reg == 1 || (reg_form && m.rm == 0 && m.reg == 0);
    case 0xFE:
        return m.reg > 1;
    case 0xFF:
        return reg_form && (m.reg == 0 || m.reg == 1 || m.reg == 6);
    case 0x8F:
        return reg_form;
    // The x87's second encodings of FCOM, FCOMP, FXCH and FSTP.
    case 0xDC:
        return reg_form && (m.reg == 2 || m.reg == 3);
    case 0xDD:
        return reg_form && m.reg == 1;
    case 0xDE:
        return reg_form && m.reg == 2;
    case 0xDF:
        return reg_form && m.reg >= 1 && m.reg <= 3;
    default:
        return false;
    }
}

// The register-to-register forms with the direction bit set: NASM writes
// the other, so the preamble's own mnemonic (the name and R) carries them.
const char* reversed_mnemonic(const ZydisDecodedInstruction& ins)
{
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT || !(ins.attributes & ZYDIS_ATTRIB_HAS_MODRM) ||
        ins.raw.modrm.mod != 3)
        return nullptr;
    const uint8_t op = ins.opcode;
    if (op == 0x8A || op == 0x8B)
        return "MOVR";
    if (op < 0x40 && (op & 7) >= 2 && (op & 7) <= 3) {
        static constexpr const char* names[] = {"ADDR", "ORR", "ADCR", "SBBR", "ANDR", "SUBR", "XORR", "CMPR"};
        return names[op >> 3];
    }
    return nullptr;
}

const char* size_name(uint16_t bits)
{
    switch (bits) {
    case 8: return "Byte";
    case 16: return "Word";
    case 32: return "DWord";
    case 64: return "QWord";
    case 80: return "TWord";
    default: return nullptr;
    }
}

bool takes_no_size(ZydisMnemonic m)
{
    switch (m) {
    case ZYDIS_MNEMONIC_LEA:
    case ZYDIS_MNEMONIC_LES:
    case ZYDIS_MNEMONIC_LDS:
    case ZYDIS_MNEMONIC_LSS:
    case ZYDIS_MNEMONIC_LFS:
    case ZYDIS_MNEMONIC_LGS:
    case ZYDIS_MNEMONIC_BOUND:
    case ZYDIS_MNEMONIC_LGDT:
    case ZYDIS_MNEMONIC_LIDT:
    case ZYDIS_MNEMONIC_SGDT:
    case ZYDIS_MNEMONIC_SIDT:
    case ZYDIS_MNEMONIC_INVLPG:
    case ZYDIS_MNEMONIC_FNSAVE:
    case ZYDIS_MNEMONIC_FRSTOR:
    case ZYDIS_MNEMONIC_FNSTENV:
    case ZYDIS_MNEMONIC_FLDENV:
        return true;
    default:
        return false;
    }
}

// A 32-bit address from the opening bracket on, in the form NASM encodes
// as the program has it: the base first, then the index and its scale; a
// displacement NASM would leave out or shorten is forced.  False where no
// text gives these bytes (a SIB byte NASM would not write, an index
// without a base and with a scale of 1 or 2).
bool write_memory32(const ZydisDecodedInstruction& ins, const ZydisDecodedOperand& o, std::string& out)
{
    const ZydisRegister base = o.mem.base, index = o.mem.index;
    const bool modrm = (ins.attributes & ZYDIS_ATTRIB_HAS_MODRM) != 0;
    const bool sib = (ins.attributes & ZYDIS_ATTRIB_HAS_SIB) != 0;
    if (sib != (index != ZYDIS_REGISTER_NONE || base == ZYDIS_REGISTER_ESP))
        return false;
    if (index != ZYDIS_REGISTER_NONE && base == ZYDIS_REGISTER_NONE && o.mem.scale < 4)
        return false;
    const uint8_t mod = modrm ? ins.raw.modrm.mod : 0;
    const int64_t disp = o.mem.disp.value;
    if (base == ZYDIS_REGISTER_NONE && index == ZYDIS_REGISTER_NONE) {
        out += "dword ";
        append_asm_number(out, static_cast<uint64_t>(disp) & 0xFFFFFFFFu);
        out += ']';
        return true;
    }
    if (mod == 1 && disp == 0 && base != ZYDIS_REGISTER_EBP)
        out += "byte ";
    if (mod == 2 && disp >= -128 && disp <= 127)
        out += "dword ";
    bool any = false;
    if (base != ZYDIS_REGISTER_NONE) {
        append_register(out, base);
        any = true;
    }
    if (index != ZYDIS_REGISTER_NONE) {
        if (any)
            out += '+';
        append_register(out, index);
        if (o.mem.scale > 1) {
            out += '*';
            out += static_cast<char>('0' + o.mem.scale);
        }
    }
    if (mod == 1) {
        if (disp != 0 || base != ZYDIS_REGISTER_EBP) {
            out += disp < 0 ? '-' : '+';
            append_asm_number(out, static_cast<uint64_t>(disp < 0 ? -disp : disp));
        }
    } else if (o.mem.disp.has_displacement && (mod == 2 || base == ZYDIS_REGISTER_NONE)) {
        out += '+';
        append_asm_number(out, static_cast<uint64_t>(disp) & 0xFFFFFFFFu);
    }
    out += ']';
    return true;
}

bool write_memory(const decoded& d, const ZydisDecodedOperand& o, const prefix_set& p, std::string_view name,
                  std::string& out)
{
    const ZydisDecodedInstruction& ins = d.ins;
    // NASM takes the segment before the brackets, except after Far.
    bool segment_inside = false;
    if (o.mem.type == ZYDIS_MEMOP_TYPE_MEM && !takes_no_size(ins.mnemonic)) {
        const bool far_pointer = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && ins.opcode == 0xFF &&
                                 (ins.raw.modrm.reg == 3 || ins.raw.modrm.reg == 5);
        if (far_pointer) {
            if (ins.operand_width != 16)
                return false;
            out += "Far ";
            segment_inside = true;
        } else {
            const char* size = size_name(o.size);
            if (!size)
                return false;
            out += size;
            out += " Ptr ";
        }
    }
    if (p.segment && !segment_inside) {
        out += p.segment;
        out += ':';
    }
    out += '[';
    if (p.segment && segment_inside) {
        out += p.segment;
        out += ':';
    }
    if (o.mem.type == ZYDIS_MEMOP_TYPE_MEM && ins.address_width == 32)
        return write_memory32(ins, o, out);
    const auto& m = ins.raw.modrm;
    const bool modrm = (ins.attributes & ZYDIS_ATTRIB_HAS_MODRM) != 0;
    const int64_t disp = o.mem.disp.value;
    const bool direct = o.mem.base == ZYDIS_REGISTER_NONE && o.mem.index == ZYDIS_REGISTER_NONE;
    // A displacement NASM would leave out, or write in a byte, is forced.
    if (modrm && m.mod == 1 && disp == 0 && m.rm != 6)
        out += "byte ";
    if (modrm && m.mod == 2 && disp >= -128 && disp <= 127)
        out += "word ";
    bool any = false;
    for (ZydisRegister r : {o.mem.base, o.mem.index}) {
        if (r == ZYDIS_REGISTER_NONE)
            continue;
        if (any)
            out += '+';
        append_register(out, r);
        any = true;
    }
    if (direct) {
        if (name.empty())
            append_asm_number(out, static_cast<uint64_t>(disp) & 0xFFFF);
        else
            out += name;
    } else if (modrm && m.mod == 1) {
        out += disp < 0 ? '-' : '+';
        append_asm_number(out, static_cast<uint64_t>(disp < 0 ? -disp : disp));
    } else if (o.mem.disp.has_displacement) {
        out += '+';
        if (name.empty())
            append_asm_number(out, static_cast<uint64_t>(disp) & 0xFFFF);
        else
            out += name;
    }
    out += ']';
    return true;
}

// Immediates that NASM would write in a byte when they fit one: the
// preamble makes Word and Byte strict.
bool word_immediate_in_byte_range(const ZydisDecodedInstruction& ins, const ZydisDecodedOperand& o)
{
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT || o.size == 8 || ins.raw.imm[0].size == 8)
        return false;
    const uint8_t op = ins.opcode;
    const bool sign_extendable = op == 0x81 || op == 0x68 || op == 0x69 || (op < 0x40 && (op & 7) == 5);
    if (!sign_extendable)
        return false;
    const int64_t v = ins.raw.imm[0].value.s;
    const uint64_t bits = mask_of(o.size);
    const uint64_t u = static_cast<uint64_t>(v) & bits;
    return u <= 0x7F || u >= (bits & ~uint64_t{0x7F});
}

bool shows_32_bits(const decoded& d)
{
    // The x87's memory operands keep their size whatever the prefix says.
    if (d.ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && d.ins.opcode >= 0xD8 && d.ins.opcode <= 0xDF)
        return false;
    // Nor do the moves to and from the control, debug and test registers.
    if (d.ins.opcode_map == ZYDIS_OPCODE_MAP_0F && d.ins.opcode >= 0x20 && d.ins.opcode <= 0x26)
        return false;
    for (uint8_t i = 0; i < d.ins.operand_count_visible; ++i) {
        const ZydisDecodedOperand& o = d.ops[i];
        if (o.type == ZYDIS_OPERAND_TYPE_REGISTER &&
            ZydisRegisterGetWidth(ZYDIS_MACHINE_MODE_REAL_16, o.reg.value) == 32)
            return true;
        if (o.type == ZYDIS_OPERAND_TYPE_IMMEDIATE && o.size >= 32)
            return true;
        if (o.type == ZYDIS_OPERAND_TYPE_MEMORY && o.size >= 32 && !takes_no_size(d.ins.mnemonic))
            return true;
    }
    switch (d.ins.mnemonic) {
    case ZYDIS_MNEMONIC_CWDE:
    case ZYDIS_MNEMONIC_CDQ:
    case ZYDIS_MNEMONIC_PUSHAD:
    case ZYDIS_MNEMONIC_POPAD:
    case ZYDIS_MNEMONIC_PUSHFD:
    case ZYDIS_MNEMONIC_POPFD:
    case ZYDIS_MNEMONIC_IRETD:
        return true;
    default:
        return is_string_op(d.ins);
    }
}

}  // namespace

bool instruction_text(const decoded& d, std::string_view branch, bool short_distance, const operand_names& names,
                      std::string& mnemonic, std::string& operands)
{
    const ZydisDecodedInstruction& ins = d.ins;
    mnemonic.clear();
    operands.clear();
    prefix_set p;
    if (!read_prefixes(ins, p) || nasm_writes_other_form(ins, d.ops))
        return false;
    // An operand size prefix NASM writes only where it makes 32 bits that
    // the text shows: in an operand, or in the mnemonic.
    if (p.operand_size && (ins.operand_width != 32 || !shows_32_bits(d)))
        return false;
    // 32-bit addresses are written for memory operands only: the address
    // size of a string instruction, of LOOP or JCXZ, stays bytes.
    if (ins.address_width != 16) {
        bool memory = false;
        for (uint8_t i = 0; i < ins.operand_count_visible; ++i)
            memory = memory || (d.ops[i].type == ZYDIS_OPERAND_TYPE_MEMORY && d.ops[i].mem.type == ZYDIS_MEMOP_TYPE_MEM);
        if (!memory || is_string_op(ins) || ins.mnemonic == ZYDIS_MNEMONIC_XLAT)
            return false;
    }
    // Names of the library's own that NASM does not know.
    const std::string& name = names_upper().mnemonic(ins.mnemonic);
    if (name.find('_') != std::string::npos || name == "FSTPNCE")
        return false;
    const bool string_op = is_string_op(ins);
    const bool xlat = ins.mnemonic == ZYDIS_MNEMONIC_XLAT;
    if (p.rep && !string_op)
        return false;
    if (p.lock)
        mnemonic += "LOCK ";
    if (p.rep)
        mnemonic += p.rep == 0xF2 ? "REPNE " : compares(ins) ? "REPE " : "REP ";
    if (string_op || xlat) {
        if (p.segment) {
            mnemonic += p.segment;
            mnemonic += ' ';
        }
        if (xlat)
            mnemonic += "XLATB";
        else
            mnemonic += names_upper().mnemonic(ins.mnemonic);
        return true;
    }
    const bool far_return = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && (ins.opcode == 0xCA || ins.opcode == 0xCB);
    if (const char* reversed = reversed_mnemonic(ins))
        mnemonic += reversed;
    else if (far_return)
        mnemonic += ins.operand_width == 16 ? "RETF" : "RETFD";
    else
        mnemonic += names_upper().mnemonic(ins.mnemonic);
    // Two x87 registers: NASM writes the one that is not ST0 alone, and
    // TO before it where the result goes there (DCh).
    if (ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && ins.opcode >= 0xD8 && ins.opcode <= 0xDF &&
        ins.raw.modrm.mod == 3 && ins.operand_count_visible == 2 && d.ops[0].type == ZYDIS_OPERAND_TYPE_REGISTER &&
        d.ops[1].type == ZYDIS_OPERAND_TYPE_REGISTER) {
        const ZydisRegister first = d.ops[0].reg.value, second = d.ops[1].reg.value;
        if (ins.opcode == 0xDC) {
            operands += "TO ";
            append_register(operands, first);
        } else {
            append_register(operands, first == ZYDIS_REGISTER_ST0 ? second : first);
        }
        return !p.segment;
    }
    bool segment_used = false;
    // NASM puts the first register of XCHG in the ModRM byte's reg field.
    const bool swapped = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && (ins.opcode == 0x86 || ins.opcode == 0x87) &&
                         ins.raw.modrm.mod == 3;
    for (uint8_t n = 0; n < ins.operand_count_visible; ++n) {
        const uint8_t i = swapped ? static_cast<uint8_t>(ins.operand_count_visible - 1 - n) : n;
        const ZydisDecodedOperand& o = d.ops[i];
        if (n > 0)
            operands += ',';
        switch (o.type) {
        case ZYDIS_OPERAND_TYPE_REGISTER:
            append_register(operands, o.reg.value);
            break;
        case ZYDIS_OPERAND_TYPE_MEMORY:
            if (!write_memory(d, o, p, names.disp, operands))
                return false;
            segment_used = p.segment != nullptr;
            break;
        case ZYDIS_OPERAND_TYPE_POINTER:
            append_asm_number(operands, o.ptr.segment);
            operands += ':';
            if (names.far_offset.empty())
                append_asm_number(operands, o.ptr.offset);
            else
                operands += names.far_offset;
            break;
        case ZYDIS_OPERAND_TYPE_IMMEDIATE:
            if (o.imm.is_relative) {
                const bool near_jump = ins.opcode_map == ZYDIS_OPCODE_MAP_0F || ins.opcode == 0xE9;
                // NASM picks the near form for a number it is given, and
                // the short one for a label within reach.
                const bool number = !branch.empty() && branch[0] >= '0' && branch[0] <= '9';
                const bool short_only = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && ins.opcode >= 0xE0 &&
                                        ins.opcode <= 0xE3;
                if (near_jump && ins.raw.imm[0].size == 16 && short_distance)
                    operands += "Near ";
                else if (ins.raw.imm[0].size == 32 || ins.operand_width != 16)
                    return false;  // a 32-bit offset, or the 66h prefix NASM would not write
                else if (ins.raw.imm[0].size == 8 && number && !short_only)
                    operands += "Short ";
                operands += branch;
            } else {
                if (word_immediate_in_byte_range(ins, o)) {
                    operands += size_name(o.size);
                    operands += ' ';
                } else if (ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && ins.opcode == 0x68 &&
                           ins.operand_width == 32) {
                    operands += "DWord ";  // PUSH has no other operand to give the size
                }
                if (!names.imm.empty()) {
                    operands += "Offset ";
                    operands += names.imm;
                    break;
                }
                // A byte the processor widens by its sign is shown at its full width.
                const bool widened = ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT &&
                                     (ins.opcode == 0x83 || ins.opcode == 0x6A || ins.opcode == 0x6B);
                append_asm_number(operands, o.imm.value.u & mask_of(widened ? ins.operand_width : o.size ? o.size : 16));
            }
            break;
        default:
            return false;
        }
    }
    // A segment prefix that no operand shows cannot be written back.
    return segment_used || !p.segment;
}

void plain_text(const decoded& d, uint64_t address, std::string& text)
{
    ZydisFormatter formatter;
    ZydisFormatterInit(&formatter, ZYDIS_FORMATTER_STYLE_INTEL);
    char buffer[256];
    if (ZYAN_SUCCESS(ZydisFormatterFormatInstruction(&formatter, &d.ins, d.ops, d.ins.operand_count_visible,
                                                     buffer, sizeof buffer, address, nullptr)))
        append_upper(text, buffer);
}

}  // namespace vx4list
