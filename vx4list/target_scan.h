// The first pass over the disassembler's output, line by line as it comes
// through the pipe: checks that the lines cover the stretch exactly, byte
// after byte, and gathers the branch targets inside it.
#pragma once

#include <cstdint>
#include <string_view>

#include "branch_targets.h"

namespace vx4list {

class target_scan {
public:
    // The stretch: `first` is the address of its first byte, `count` > 0.
    target_scan(branch_targets& targets, uint64_t first, uint64_t count)
        : targets_(targets), first_(first), end_(first + count), next_(first)
    {
    }

    // False when the line is not understood or not where it should be.
    bool add_line(std::string_view line);

    // After the last line: false unless every byte of the stretch was listed.
    bool finish();

private:
    void end_instruction();

    branch_targets& targets_;
    uint64_t first_;
    uint64_t end_;
    uint64_t next_;  // the address after the bytes listed so far

    // The branch of the instruction above, resolved once its length is known.
    bool branch_held_ = false;
    uint64_t branch_value_ = 0;
    bool branch_call_ = false;
    bool branch_wide_ = false;
    bool any_line_ = false;
};

}  // namespace vx4list
