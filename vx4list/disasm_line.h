// One line of the disassembler's output, and the near branch an
// instruction's text may hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vx4list {

// "ADDRESS  HEXBYTES  text", or a continuation "   -HEXBYTES" that adds
// bytes to the instruction above it.
struct disasm_line {
    bool continuation = false;
    uint64_t address = 0;    // not for a continuation
    std::string_view bytes;  // upper-case hex digits, two a byte
    std::string_view text;   // not for a continuation; trailing blanks cut
};

// False for a line that is neither form.
bool parse_disasm_line(std::string_view line, disasm_line& out);

// The instruction words that are prefixes, printed before the mnemonic.
bool is_prefix_word(std::string_view word);

// A near or short JMP, a near CALL, a conditional jump or a loop whose
// operand is a plain number: where that number stands in the text.
struct branch_operand {
    size_t at = 0;           // offset of "0x..." in the text
    size_t length = 0;
    uint64_t value = 0;      // the number as printed
    bool call = false;
    bool wide = false;       // a 32-bit operand ("dword"): the printed value is the target
};

std::optional<branch_operand> find_branch(std::string_view text);

// The address a branch goes to.  The disassembler prints a 16-bit branch's
// target within 64 KiB, so it is taken as the address with those low 16 bits
// that lies nearest the next instruction (a near branch reaches 32 KiB either
// way); nothing when that would lie below 0.
std::optional<uint64_t> branch_target(const branch_operand& branch, uint64_t next_address);

}  // namespace vx4list
