// Statement by statement: the label field, the mnemonic at column 16, the
// operands a tab later, and at column 48 the address comment with the
// bytes (and, on a DB line standing for an instruction, its text).
#include "listing_writer.h"

#include <algorithm>

#include "control_flow.h"
#include "data_refs.h"
#include "asm_numbers.h"
#include "frame/line_builder.h"
#include "frame/hex_reader.h"
#include "instruction_text.h"
#include "statement_line.h"

namespace vx4list {

listing_writer::listing_writer(const program_image& image, const code_map& map, const decoder& dec,
                               frame::data_walk& data, frame::data_walk& probe, uint64_t origin, std::string& out)
    : image_(image), map_(map), dec_(dec), data_(data), probe_(probe), origin_(origin), out_(out)
{
}

namespace {

// The address of a data line's comment (";" and five or more hex digits,
// after any quoted text); -1 when the line has none.
int64_t comment_address(std::string_view line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ';' && !quoted) {
            uint64_t v = 0;
            size_t n = 0;
            while (i + 1 + n < line.size() && frame::is_hex_digit(line[i + 1 + n]) && n < 8)
                v = v << 4 | frame::hex_value(line[i + 1 + n++]);
            return n >= 5 ? static_cast<int64_t>(v) : -1;
        }
    }
    return -1;
}

}  // namespace

void listing_writer::take_probed(std::string_view lines)
{
    for (size_t from = 0; from < lines.size();) {
        size_t line_end = lines.find('\n', from);
        if (line_end == std::string_view::npos)
            line_end = lines.size();
        const int64_t address = comment_address(lines.substr(from, line_end - from));
        if (address >= 0) {
            const uint64_t start = static_cast<uint64_t>(address) - origin_;
            if (start >= probe_from_ && start < probe_to_ && (map_.flags(start) & flag_data_ref))
                data_labels_.push_back(start);
        }
        from = line_end + 1;
    }
}

void listing_writer::find_data_labels()
{
    data_labels_.clear();
    for (uint64_t at = from_; at < to_;) {
        if (map_.kind(at) != free_byte) {
            ++at;
            continue;
        }
        uint64_t end = at + 1;
        bool referred = (map_.flags(at) & flag_data_ref) != 0;
        for (; end < to_ && map_.kind(end) == free_byte; ++end)
            referred = referred || (map_.flags(end) & flag_data_ref) != 0;
        if (referred) {
            // The stretch as it will be listed shows where its items begin;
            // its lines come to take_probed.
            probe_from_ = at;
            probe_to_ = end;
            probe_.list_stretch(static_cast<uint32_t>(at), static_cast<uint32_t>(end));
        }
        at = end;
    }
}

bool listing_writer::data_label_at(int64_t offset) const
{
    return offset >= 0 && std::binary_search(data_labels_.begin(), data_labels_.end(), static_cast<uint64_t>(offset));
}

std::string listing_writer::data_name(int64_t base, uint16_t value) const
{
    std::string name;
    if (base == no_base || !data_label_at(base + value))
        return name;
    const int64_t address = static_cast<int64_t>(origin_) + base + value;
    name += 'X';
    frame::append_hex(name, static_cast<uint64_t>(address), 5);
    // The label stands for its address; the word is an offset from `base`.
    const int64_t differ = address - value;
    if (differ != 0) {
        name += differ > 0 ? '-' : '+';
        append_asm_number(name, static_cast<uint64_t>(differ > 0 ? differ : -differ));
    }
    return name;
}

void listing_writer::start(uint64_t from, uint64_t to)
{
    at_ = from;
    from_ = from;
    to_ = to;
    find_data_labels();
    cs_base_ = map_.run_cs_base(from);
    // A start inside a run takes the segment of the run before it.
    for (uint64_t back = from; back-- > 0;)
        if (map_.flags(back) & flag_run) {
            cs_base_ = map_.run_cs_base(back);
            break;
        }
    if (map_.flags(from) & flag_run)
        cs_base_ = map_.run_cs_base(from);
}

bool listing_writer::write_next()
{
    if (at_ >= to_)
        return false;
    switch (map_.kind(at_)) {
    case code_start:
        if (map_.flags(at_) & flag_run)
            cs_base_ = map_.run_cs_base(at_);
        write_instruction(at_);
        break;
    case table_word:
        write_table_word(at_);
        break;
    default:
        write_data(at_);
        break;
    }
    return at_ < to_;
}

void listing_writer::put_statement(bool label, uint64_t at, std::string_view mnemonic, std::string_view operands,
                                   const uint8_t* bytes, size_t count, std::string_view note)
{
    const uint64_t address = origin_ + at;
    // The bytes, and after them the instruction's note, in the comment.
    comment_.clear();
    for (size_t i = 0; i < count; ++i)
        frame::append_hex(comment_, bytes[i], 2);
    if (!note.empty()) {
        if (!comment_.empty())
            comment_ += ' ';
        comment_ += note;
    }
    label_ = label ? label_name(address) : std::string();
    build_statement(line_, label_, mnemonic, operands, address, comment_);
    out_ += line_.view();
    out_ += '\n';
}

// The target of a relative branch: its label where code begins there,
// otherwise the number, with a note saying why.  `exact` is false when the
// number would not give the bytes back (the target wraps round the
// segment).
void listing_writer::branch_text(const decoded& d, uint64_t at, bool& short_distance, bool& exact)
{
    branch_.clear();
    note_.clear();
    exact = true;
    const int64_t rel = d.ins.raw.imm[0].value.s;
    short_distance = rel >= -128 && rel <= 127;
    const int64_t next = static_cast<int64_t>(at) + d.ins.length;
    const uint16_t ip = static_cast<uint16_t>(next - cs_base_ + rel);
    const int64_t target = cs_base_ + ip;
    if (target >= 0 && target < static_cast<int64_t>(image_.bytes.size())) {
        const uint64_t t = static_cast<uint64_t>(target);
        if (map_.kind(t) == code_start && listed(t)) {
            branch_ = label_name(origin_ + t);
            return;
        }
        note_ = map_.kind(t) == code_start   ? "(target outside the listed stretch)"
                : map_.kind(t) == free_byte ? "(target not decoded as code)"
                                            : "(target inside an instruction)";
    } else {
        note_ = "(target outside the listed program)";
    }
    const int64_t naive = static_cast<int64_t>(origin_) + next + rel;
    exact = naive == static_cast<int64_t>(origin_) + target && naive >= 0;
    if (exact)
        append_asm_number(branch_, static_cast<uint64_t>(naive));
}

// A far branch to code the walk followed: the label less its segment's
// address, which is what the offset word holds.
std::string listing_writer::far_target_name(const decoded& d, uint64_t at) const
{
    std::string name;
    const bool far = d.ins.opcode_map == ZYDIS_OPCODE_MAP_DEFAULT && (d.ins.opcode == 0x9A || d.ins.opcode == 0xEA) &&
                     d.ins.operand_width == 16;
    if (!far)
        return name;
    const int64_t base = int64_t{static_cast<uint16_t>(d.ins.raw.imm[1].value.u)} * 16;
    const int64_t target = base + static_cast<uint16_t>(d.ins.raw.imm[0].value.u);
    const uint64_t segment_word = at + d.ins.length - 2;
    const bool relocated = std::binary_search(image_.relocated.begin(), image_.relocated.end(),
                                              static_cast<uint32_t>(segment_word));
    const bool same_segment = image_.mz && base == cs_base_;
    if (!(relocated || same_segment) || target >= static_cast<int64_t>(image_.bytes.size()) ||
        map_.kind(static_cast<uint64_t>(target)) != code_start || !listed(static_cast<uint64_t>(target)))
        return name;
    // In parentheses, which end the segment's token for the cross-referencer.
    name = '(' + label_name(origin_ + static_cast<uint64_t>(target));
    const int64_t differ = static_cast<int64_t>(origin_) + base;
    if (differ != 0) {
        name += differ > 0 ? '-' : '+';
        append_asm_number(name, static_cast<uint64_t>(differ > 0 ? differ : -differ));
    }
    name += ')';
    return name;
}

void listing_writer::write_instruction(uint64_t at)
{
    const std::span<const uint8_t> bytes = image_.bytes;
    const size_t pos = static_cast<size_t>(at);
    dec_.decode(bytes.data() + pos, bytes.size() - pos, d_);
    const uint8_t flags = map_.flags(at);
    if (flags & flag_entry)
        out_ += ";Program entry point\n";
    if (flags & flag_called)
        out_ += ";Procedure\n";
    bool short_distance = false, exact = true;
    bool relative = false;
    for (uint8_t i = 0; i < d_.ins.operand_count_visible; ++i)
        relative = relative || (d_.ops[i].type == ZYDIS_OPERAND_TYPE_IMMEDIATE && d_.ops[i].imm.is_relative);
    if (relative)
        branch_text(d_, at, short_distance, exact);
    else
        note_.clear();
    ++counts_.instructions;
    counts_.code_bytes += d_.ins.length;
    std::string imm_name, disp_name;
    if (const data_refs refs = map_.refs_at(at, cs_base_); refs.imm_base != no_base || refs.mem_base != no_base) {
        const referring_words w = words_of(d_.ins);
        if (w.has_imm)
            imm_name = data_name(refs.imm_base, w.imm);
        if (w.has_disp)
            disp_name = data_name(refs.mem_base, w.disp);
    }
    const std::string far_name = far_target_name(d_, at);
    if (exact &&
        instruction_text(d_, branch_, short_distance, {imm_name, disp_name, far_name}, mnemonic_, operands_)) {
        put_statement(flags & flag_target, at, mnemonic_, operands_, bytes.data() + pos, d_.ins.length, note_);
    } else {
        ++counts_.db_instructions;
        operands_.clear();
        for (uint8_t i = 0; i < d_.ins.length; ++i) {
            if (i > 0)
                operands_ += ',';
            append_asm_number(operands_, bytes[pos + i]);
        }
        note_.clear();
        plain_text(d_, origin_ + at, note_);
        put_statement(flags & flag_target, at, "DB", operands_, bytes.data() + pos, d_.ins.length, note_);
    }
    at_ = at + d_.ins.length;
}

void listing_writer::write_table_word(uint64_t at)
{
    const std::span<const uint8_t> bytes = image_.bytes;
    const size_t pos = static_cast<size_t>(at);
    const uint16_t word = static_cast<uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
    operands_.clear();
    // The entry names its label when the label's value is the word itself.
    const int64_t target = int64_t{word} - static_cast<int64_t>(origin_);
    if (target >= 0 && target < static_cast<int64_t>(bytes.size()) &&
        map_.kind(static_cast<uint64_t>(target)) == code_start && listed(static_cast<uint64_t>(target))) {
        operands_ = "Offset ";
        operands_ += label_name(word);
    } else {
        append_asm_number(operands_, word);
    }
    put_statement(map_.flags(at) & flag_target, at, "DW", operands_, bytes.data() + pos, 2, {});
    counts_.data_bytes += 2;
    at_ = at + 2;
}

void listing_writer::write_data(uint64_t at)
{
    uint64_t end = at + 1;
    while (end < to_ && map_.kind(end) != code_start && map_.kind(end) != table_word)
        ++end;
    // A data label begins a stretch of its own, on its first line.
    const bool labelled = data_label_at(static_cast<int64_t>(at));
    const auto next = std::upper_bound(data_labels_.begin(), data_labels_.end(), at);
    if (next != data_labels_.end() && *next < end)
        end = *next;
    data_.list_stretch(static_cast<uint32_t>(at), static_cast<uint32_t>(end),
                       labelled ? std::optional<frame::label_kind>(frame::label_kind::byte) : std::nullopt);
    counts_.data_bytes += end - at;
    at_ = end;
}

}  // namespace vx4list
