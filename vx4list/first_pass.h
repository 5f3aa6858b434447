// The first pass over the disassembler's output, line by line as it comes
// through the pipe: it checks that the lines cover the stretch exactly,
// byte after byte, gathers the branch targets inside it, and turns each
// instruction into a spool record, translated and laid out as far as it
// can be before the labels are known.
//
// Records, one a line, addresses and targets in upper-case hex:
//   S<address>\t<statement>    a statement built without a label
//   B<address>\t<target>\t<mnemonic>\t<operands before>\t<number>\t<operands after>\t<bytes>
//                              a branch to a target inside the stretch,
//                              whose number may become a label
//   D<address>\t<byte>         a byte the disassembler could not decode
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "branch_targets.h"
#include "frame/line_builder.h"

namespace vx4list {

class first_pass {
public:
    // The stretch: `first` is the address of its first byte, `count` > 0.
    // Records are added to `records`, which the caller empties as it likes.
    first_pass(branch_targets& targets, uint64_t first, uint64_t count, std::string& records)
        : targets_(targets), first_(first), end_(first + count), next_(first), records_(records)
    {
    }

    // False when the line is not understood or not where it should be.
    bool add_line(std::string_view line);

    // After the last line: false unless every byte of the stretch was listed.
    bool finish();

    // An instruction of more bytes than this is written without them.
    static constexpr uint64_t max_shown_bytes = 32;

private:
    void add_bytes(std::string_view hex);
    void end_instruction();

    branch_targets& targets_;
    uint64_t first_;
    uint64_t end_;
    uint64_t next_;  // the address after the bytes listed so far
    std::string& records_;

    // The instruction held back until its continuation lines have come.
    bool held_ = false;
    uint64_t address_ = 0;
    uint64_t byte_count_ = 0;
    std::string bytes_;  // empty when there are too many to show
    std::string text_;

    // Reused buffers.
    std::string mnemonic_, operands_;
    frame::line_text line_;
};

}  // namespace vx4list
