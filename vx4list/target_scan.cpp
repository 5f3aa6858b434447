// Gathering branch targets while the disassembler runs.
#include "target_scan.h"

#include "disasm_line.h"

namespace vx4list {

bool target_scan::add_line(std::string_view text)
{
    disasm_line line;
    if (!parse_disasm_line(text, line))
        return false;
    if (line.continuation) {
        if (!any_line_)
            return false;
        // Two hex digits make a byte; these bytes lengthen the instruction above and so move the
        // end its held branch is resolved from.
        next_ += line.bytes.size() / 2;
        return next_ <= end_;
    }
    if (line.address != next_)
        return false;
    // Must come before next_ moves: it is still the end of the previous instruction, continuation
    // lines included. A two-byte branch at 100h is resolved with 102h.
    end_instruction();
    targets_.statement_at(line.address);
    any_line_ = true;
    next_ += line.bytes.size() / 2;
    if (next_ > end_)
        return false;
    if (const std::optional<branch_operand> branch = find_branch(line.text)) {
        branch_held_ = true;
        branch_value_ = branch->value;
        branch_call_ = branch->call;
        branch_wide_ = branch->wide;
    }
    return true;
}

void target_scan::end_instruction()
{
    if (!branch_held_)
        return;
    branch_held_ = false;
    branch_operand branch;
    branch.value = branch_value_;
    branch.call = branch_call_;
    branch.wide = branch_wide_;
    const std::optional<uint64_t> target = branch_target(branch, next_);
    // A target outside the stretch is dropped; end_ itself is already outside.
    if (target && *target >= first_ && *target < end_)
        targets_.add(*target, branch.call, next_);
}

bool target_scan::finish()
{
    // No line follows the last instruction to resolve its branch.
    end_instruction();
    return next_ == end_;
}

}  // namespace vx4list
