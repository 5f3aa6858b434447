// The second pass: the spool records of the first pass become the
// listing's lines, with labels on branch targets, a ";Procedure" comment
// line before each call target, and DB lines (texts among them) for bytes
// the disassembler could not decode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "branch_targets.h"
#include "frame/line_builder.h"

namespace vx4list {

class listing_writer {
public:
    // The listing's lines, each with its line feed, are added to `out`,
    // which the caller empties as it likes.
    listing_writer(branch_targets& targets, std::string& out) : targets_(targets), out_(out) {}

    // One record of the first pass; false when it is none.
    bool add_record(std::string_view record);

    // Writes what is still held back.
    void finish();

    // Texts of eight characters or more become quoted DB lines of at most
    // this many characters each.
    static constexpr size_t text_line_chars = 32;
    static constexpr size_t min_text_chars = 8;

private:
    void begin_statement(const branch_target_entry* target);
    void write_statement(const branch_target_entry* target, uint64_t address, std::string_view mnemonic,
                         std::string_view operands, std::string_view bytes);
    void add_db_byte(uint64_t address, uint8_t byte);
    void write_db_number(const branch_target_entry* target, uint64_t address, uint8_t byte);
    void end_text_run();
    void write_text_line();

    branch_targets& targets_;
    std::string& out_;

    // Printable undecodable bytes not yet written.
    std::string run_;
    uint64_t run_start_ = 0;
    const branch_target_entry* run_target_ = nullptr;
    bool run_is_text_ = false;  // part of the run went out as text already

    // Reused buffers.
    frame::line_text line_;
    std::string operands_;
};

}  // namespace vx4list
