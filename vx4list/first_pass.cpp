// Checking, target gathering and translation while the disassembler runs.
#include "first_pass.h"

#include "asm_numbers.h"
#include "disasm_line.h"
#include "instruction_text.h"
#include "statement_line.h"

namespace vx4list {

// An instruction is held until the next one's line or finish(), since continuations may still add
// bytes to it. Fails on an unreadable line, a continuation with nothing to continue, a gap or
// overlap in the addresses, or bytes running past end_.
bool first_pass::add_line(std::string_view text)
{
    disasm_line line;
    if (!parse_disasm_line(text, line))
        return false;
    if (line.continuation) {
        if (!held_)
            return false;
        add_bytes(line.bytes);
        return next_ <= end_;
    }
    if (line.address != next_)
        return false;
    // Must come before statement_at: a held branch to this very address has to be in targets_
    // first, or its target would not be marked as a statement. It also uses address_, bytes_ and
    // text_, which are overwritten below.
    end_instruction();
    targets_.statement_at(line.address);
    held_ = true;
    address_ = line.address;
    byte_count_ = 0;
    bytes_.clear();
    add_bytes(line.bytes);
    // Copied, because the view belongs to the caller's line and is needed on a later call.
    text_.assign(line.text);
    return next_ <= end_;
}

void first_pass::add_bytes(std::string_view hex)
{
    next_ += hex.size() / 2;
    byte_count_ += hex.size() / 2;
    // Bytes too many for a line are not shown, nor kept.
    if (byte_count_ <= max_shown_bytes)
        bytes_ += hex;
    else
        bytes_.clear();
}

bool first_pass::finish()
{
    end_instruction();
    return next_ == end_;
}

void first_pass::end_instruction()
{
    if (!held_)
        return;
    held_ = false;
    // An undecodable byte: "db 0x8f".
    if (byte_count_ == 1 && text_.starts_with("db ")) {
        records_ += 'D';
        frame::append_hex(records_, address_, 1);
        records_ += '\t';
        records_ += bytes_;
        records_ += '\n';
        return;
    }
    const std::optional<branch_operand> branch = find_branch(text_);
    std::optional<uint64_t> target;
    if (branch)
        target = branch_target(*branch, next_);
    if (target && (*target < first_ || *target >= end_))
        target.reset();
    text_range number;
    translate_instruction(text_, target ? &*branch : nullptr, mnemonic_, operands_, &number);
    if (target) {
        targets_.add(*target, branch->call, next_);
        const std::string_view ops = operands_;
        records_ += 'B';
        frame::append_hex(records_, address_, 1);
        records_ += '\t';
        frame::append_hex(records_, *target, 1);
        for (std::string_view field : {std::string_view(mnemonic_), ops.substr(0, number.begin),
                                       ops.substr(number.begin, number.end - number.begin), ops.substr(number.end),
                                       std::string_view(bytes_)}) {
            records_ += '\t';
            records_ += field;
        }
        records_ += '\n';
        return;
    }
    // Room for the label that the statement may get: "L", its digits, ':'.
    const size_t label_room = label_length(address_) + 1;
    build_statement(line_, {}, mnemonic_, operands_, address_, bytes_, label_room);
    records_ += 'S';
    frame::append_hex(records_, address_, 1);
    records_ += '\t';
    records_ += line_.view();
    records_ += '\n';
}

}  // namespace vx4list
