// The second pass: the disassembler's lines, read back from the spool,
// become the listing's statements, with labels on branch targets, a
// ";Procedure" comment line before each call target, and DB lines (texts
// among them) for bytes the disassembler could not decode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "branch_targets.h"

namespace vx4list {

class listing_writer {
public:
    // The listing's lines, each with its line feed, are added to `out`,
    // which the caller empties as it likes.
    listing_writer(branch_targets& targets, std::string& out) : targets_(targets), out_(out) {}

    // One line of the disassembler's output; false when it cannot be read.
    bool add_line(std::string_view line);

    // Writes what is still held back.
    void finish();

    // Texts of eight characters or more become quoted DB lines of at most
    // this many characters each.
    static constexpr size_t text_line_chars = 32;
    static constexpr size_t min_text_chars = 8;

    // An instruction of more bytes than this is written without them.
    static constexpr size_t max_shown_bytes = 32;

private:
    void add_bytes(std::string_view hex);
    void write_instruction();
    void write_statement(const branch_target_entry* target, uint64_t address, std::string_view mnemonic,
                         std::string_view operands, std::string_view bytes);
    void add_db_byte(uint64_t address, uint8_t byte);
    void write_db_number(const branch_target_entry* target, uint64_t address, uint8_t byte);
    void end_text_run();
    void write_text_line();

    void put(const std::string& line)
    {
        out_ += line;
        out_ += '\n';
    }

    branch_targets& targets_;
    std::string& out_;

    // The instruction held back until its continuation lines have come.
    bool held_ = false;
    uint64_t address_ = 0;
    std::string bytes_;  // empty when there are too many
    uint64_t byte_count_ = 0;
    std::string text_;

    // Printable undecodable bytes not yet written.
    std::string run_;
    uint64_t run_start_ = 0;
    const branch_target_entry* run_target_ = nullptr;
    bool run_is_text_ = false;  // part of the run went out as text already

    // Reused buffers.
    std::string line_, mnemonic_, operands_, label_;
};

}  // namespace vx4list
