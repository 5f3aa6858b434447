// The walk: a stack of places to decode from; each run is decoded
// instruction after instruction until it ends, leaves the image, reaches
// code already decoded, or would overlap it (the first decoding stays).
#include "code_map.h"

#include <algorithm>

#include "control_flow.h"
#include "data_refs.h"

namespace vx4list {

namespace {

// A table's entries are taken while they point at code; at most this many.
constexpr int max_table_entries = 256;

}  // namespace

code_map::code_map(const program_image& image, const decoder& dec)
    : image_(image), dec_(dec), marks_(image.bytes.size(), 0)
{
}

int64_t code_map::run_cs_base(uint64_t offset) const
{
    const auto it = runs_.find(offset);
    return it == runs_.end() ? 0 : it->second;
}

int64_t code_map::near_target(int64_t cs_base, uint16_t ip) const
{
    const int64_t target = cs_base + ip;
    return in_image(target) ? target : -1;
}

bool code_map::free_at(int64_t offset, uint32_t length) const
{
    for (uint32_t i = 0; i < length; ++i)
        if (!in_image(offset + i) || (marks_[static_cast<size_t>(offset + i)] & 3) != free_byte)
            return false;
    return true;
}

bool code_map::relocated_word(uint64_t offset) const
{
    return std::binary_search(image_.relocated.begin(), image_.relocated.end(), static_cast<uint32_t>(offset));
}

void code_map::walk(const std::vector<code_entry>& entries)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!in_image(it->offset))
            continue;
        marks_[static_cast<size_t>(it->offset)] |= static_cast<uint8_t>(flag_target | (it->program_entry ? flag_entry : 0));
        pending_.push_back(*it);
    }
    while (!pending_.empty()) {
        const code_entry e = pending_.back();
        pending_.pop_back();
        follow(e.offset, e.cs_base);
    }
}

void code_map::add_target(int64_t offset, int64_t cs_base, bool call)
{
    if (!in_image(offset))
        return;
    marks_[static_cast<size_t>(offset)] |= static_cast<uint8_t>(flag_target | (call ? flag_called : 0));
    if ((marks_[static_cast<size_t>(offset)] & 3) == free_byte)
        pending_.push_back({offset, cs_base, false});
}

void code_map::mark_data_ref(int64_t offset)
{
    if (in_image(offset))
        marks_[static_cast<size_t>(offset)] |= flag_data_ref;
}

void code_map::note_refs(const ZydisDecodedInstruction& ins, int64_t at, int64_t cs_base, int64_t ds_base)
{
    const referring_words w = words_of(ins);
    if (!w.has_imm && !w.has_disp)
        return;
    data_refs r;
    // A word the loader relocates is a segment, not an offset.
    const bool imm_relocated = image_.mz && relocated_word(static_cast<uint64_t>(at + ins.raw.imm[0].offset));
    if (w.has_imm && ds_base != no_base && !imm_relocated) {
        r.imm_base = ds_base;
        mark_data_ref(ds_base + w.imm);
    }
    if (w.has_disp) {
        // A COM program has one segment; in an MZ program CS is known, DS
        // where the run loaded it, the others never.
        const int64_t base = !image_.mz || w.segment == operand_segment::cs ? cs_base
                             : w.segment == operand_segment::ds           ? ds_base
                                                                          : no_base;
        if (base != no_base) {
            r.mem_base = base;
            mark_data_ref(base + w.disp);
        }
    }
    if (r.imm_base != no_base || r.mem_base != no_base) {
        // A COM program's bases are its code segment's, known again when
        // the instruction is written.
        if (image_.mz)
            refs_[static_cast<uint64_t>(at)] = r;
        marks_[static_cast<size_t>(at)] |= flag_refers;
    }
}

void code_map::follow(int64_t start, int64_t cs_base)
{
    const std::span<const uint8_t> bytes = image_.bytes;
    int64_t at = start;
    int ah = -1;
    decoded d;
    bool first = true;
    // DS: in a COM program the one segment; in an MZ program known once
    // the run loads it with a relocated segment word or with CS (through a
    // register just set, or PUSH CS and POP DS), until a call or another
    // load may change it.
    int64_t ds_base = image_.mz ? no_base : cs_base;
    int set_reg = -1;  // the register the instruction before set to a segment
    int64_t set_reg_base = no_base;
    bool pushed_cs = false;
    while (in_image(at) && (marks_[static_cast<size_t>(at)] & 3) == free_byte) {
        const size_t pos = static_cast<size_t>(at);
        if (!dec_.decode(bytes.data() + pos, bytes.size() - pos, d, false) || !free_at(at, d.ins.length))
            break;
        if (first) {
            marks_[pos] |= flag_run;
            runs_[pos] = cs_base;
            first = false;
        }
        marks_[pos] |= code_start;
        for (uint32_t i = 1; i < d.ins.length; ++i)
            marks_[pos + i] |= code_inside;
        const int64_t next = at + d.ins.length;
        const uint16_t next_ip = static_cast<uint16_t>(next - cs_base);
        // Past the code segment's last byte the processor goes on at its
        // offset 0, which the walk does not follow.
        const bool segment_ends = next - cs_base > 0xFFFF;
        const control_flow f = flow_of(d.ins, next_ip);
        if (const int v = ah_value(d.ins); v >= 0)
            ah = v;
        note_refs(d.ins, at, cs_base, ds_base);
        if (image_.mz)
            track_ds(d.ins, next, cs_base, ds_base, set_reg, set_reg_base, pushed_cs);
        switch (f.kind) {
        case flow_kind::next:
            break;
        case flow_kind::conditional:
            add_target(near_target(cs_base, f.target_ip), cs_base, false);
            break;
        case flow_kind::call:
            add_target(near_target(cs_base, f.target_ip), cs_base, true);
            ah = -1;
            if (image_.mz)
                ds_base = no_base;
            break;
        case flow_kind::jump:
            add_target(near_target(cs_base, f.target_ip), cs_base, false);
            return;
        case flow_kind::far_call:
        case flow_kind::far_jump: {
            const bool call = f.kind == flow_kind::far_call;
            const int64_t cs_segment = cs_base / 16;
            const bool known = image_.mz && (relocated_word(static_cast<uint64_t>(next - 2)) ||
                                             (cs_base >= 0 && cs_base % 16 == 0 && f.far_segment == cs_segment));
            if (known) {
                const int64_t base = int64_t{f.far_segment} * 16;
                add_target(base + f.far_offset, base, call);
            }
            if (!call)
                return;
            ah = -1;
            if (image_.mz)
                ds_base = no_base;
            break;
        }
        case flow_kind::table_jump:
        case flow_kind::table_call:
            take_table(cs_base, f.table_offset);
            if (f.kind == flow_kind::table_jump)
                return;
            ah = -1;
            if (image_.mz)
                ds_base = no_base;
            break;
        case flow_kind::stop:
            return;
        case flow_kind::dos_call:
            if (ends_program(ah))
                return;
            ah = -1;
            break;
        }
        if (segment_ends)
            return;
        at = next;
    }
}

void code_map::track_ds(const ZydisDecodedInstruction& ins, int64_t next, int64_t cs_base, int64_t& ds_base,
                        int& set_reg, int64_t& set_reg_base, bool& pushed_cs) const
{
    const int reg_before = set_reg;
    const int64_t reg_base_before = set_reg_base;
    const bool cs_pushed_before = pushed_cs;
    set_reg = -1;
    pushed_cs = false;
    if (ins.opcode_map != ZYDIS_OPCODE_MAP_DEFAULT)
        return;
    const uint8_t op = ins.opcode;
    const auto& m = ins.raw.modrm;
    if (op >= 0xB8 && op <= 0xBF && ins.operand_width == 16) {
        if (relocated_word(static_cast<uint64_t>(next - 2))) {
            set_reg = op - 0xB8;
            set_reg_base = int64_t{static_cast<uint16_t>(ins.raw.imm[0].value.u)} * 16;
        }
    } else if (op == 0x8C && m.mod == 3 && m.reg == 1 && ins.operand_width == 16) {
        set_reg = m.rm;  // MOV r16,CS
        set_reg_base = cs_base;
    } else if (op == 0x8E && m.reg == 3) {
        ds_base = m.mod == 3 && m.rm == reg_before ? reg_base_before : no_base;
    } else if (op == 0x0E) {
        pushed_cs = true;
    } else if (op == 0x1F) {
        ds_base = cs_pushed_before ? cs_base : no_base;
    } else if (op == 0xC5) {
        ds_base = no_base;  // LDS
    }
}

void code_map::take_table(int64_t cs_base, uint16_t table_offset)
{
    const std::span<const uint8_t> bytes = image_.bytes;
    int64_t at = cs_base + table_offset;
    decoded d;
    for (int n = 0; n < max_table_entries && free_at(at, 2); ++n, at += 2) {
        const size_t pos = static_cast<size_t>(at);
        const uint16_t ip = static_cast<uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
        const int64_t target = near_target(cs_base, ip);
        if (target < 0 || (target >= at && target < at + 2))
            break;
        const size_t t = static_cast<size_t>(target);
        const uint8_t k = marks_[t] & 3;
        if (k == code_inside || k == table_word)
            break;
        if (k == free_byte && !dec_.decode(bytes.data() + t, bytes.size() - t, d, false))
            break;
        marks_[pos] |= table_word;
        marks_[pos + 1] |= code_inside;
        add_target(target, cs_base, false);
    }
}

void code_map::sweep(int64_t cs_base)
{
    const std::span<const uint8_t> bytes = image_.bytes;
    decoded d;
    for (size_t at = 0; at < bytes.size();) {
        if (!dec_.decode(bytes.data() + at, bytes.size() - at, d, false)) {
            ++at;
            continue;
        }
        if (at == 0) {
            marks_[at] |= flag_run;
            runs_[at] = cs_base;
        }
        marks_[at] |= code_start;
        for (uint32_t i = 1; i < d.ins.length; ++i)
            marks_[at + i] |= code_inside;
        const int64_t next = static_cast<int64_t>(at) + d.ins.length;
        const control_flow f = flow_of(d.ins, static_cast<uint16_t>(next - cs_base));
        if (f.kind == flow_kind::conditional || f.kind == flow_kind::jump || f.kind == flow_kind::call) {
            const int64_t target = near_target(cs_base, f.target_ip);
            if (target >= 0)
                marks_[static_cast<size_t>(target)] |=
                    static_cast<uint8_t>(flag_target | (f.kind == flow_kind::call ? flag_called : 0));
        }
        at = static_cast<size_t>(next);
    }
    // Runs of code after undecodable bytes belong to the same segment.
    for (size_t at = 1; at < bytes.size(); ++at)
        if ((marks_[at] & 3) == code_start && (marks_[at - 1] & 3) == free_byte) {
            marks_[at] |= flag_run;
            runs_[at] = cs_base;
        }
}

}  // namespace vx4list
