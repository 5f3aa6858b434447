// Statements of the listing, one for each instruction and for each
// undecodable byte or text.
#include "listing_writer.h"

#include "disasm_line.h"
#include "hex_text.h"
#include "instruction_text.h"
#include "statement_line.h"

namespace vx4list {

namespace {

// Characters a quoted DB text holds.  A ';' is left out: the
// cross-referencer would take ";" and five hex digits in a text for the
// statement's address comment.
bool is_text_char(uint8_t byte) { return byte >= 0x20 && byte < 0x7F && byte != ';'; }

}  // namespace

bool listing_writer::add_line(std::string_view text)
{
    disasm_line line;
    if (!parse_disasm_line(text, line))
        return false;
    if (line.continuation) {
        if (!held_)
            return false;
        add_bytes(line.bytes);
        return true;
    }
    if (held_)
        write_instruction();
    held_ = true;
    address_ = line.address;
    bytes_.clear();
    byte_count_ = 0;
    add_bytes(line.bytes);
    text_.assign(line.text);
    return true;
}

void listing_writer::add_bytes(std::string_view hex)
{
    byte_count_ += hex.size() / 2;
    // Bytes too many for a line are not shown, nor kept.
    if (byte_count_ <= max_shown_bytes)
        bytes_ += hex;
    else
        bytes_.clear();
}

void listing_writer::finish()
{
    if (held_)
        write_instruction();
    held_ = false;
    end_text_run();
}

void listing_writer::write_instruction()
{
    // An undecodable byte: "db 0x8f".
    if (text_.starts_with("db ") && byte_count_ == 1) {
        uint64_t value = 0;
        parse_hex(bytes_, value);
        add_db_byte(address_, static_cast<uint8_t>(value));
        return;
    }
    end_text_run();
    const branch_target_entry* target = targets_.at_statement(address_);
    const std::optional<branch_operand> branch = find_branch(text_);
    label_.clear();
    if (branch) {
        const std::optional<uint64_t> to = branch_target(*branch, address_ + byte_count_);
        if (to && targets_.is_label(*to))
            label_ = label_name(*to);
    }
    translate_instruction(text_, branch ? &*branch : nullptr, label_, mnemonic_, operands_);
    write_statement(target, address_, mnemonic_, operands_, bytes_);
}

void listing_writer::write_statement(const branch_target_entry* target, uint64_t address,
                                     std::string_view mnemonic, std::string_view operands,
                                     std::string_view bytes)
{
    if (target && target->called)
        out_ += ";Procedure\n";
    const std::string label = target ? label_name(target->address) : std::string();
    build_statement(line_, label, mnemonic, operands, address, bytes);
    put(line_);
}

void listing_writer::add_db_byte(uint64_t address, uint8_t byte)
{
    const branch_target_entry* target = targets_.at_statement(address);
    const bool text = is_text_char(byte);
    // A label begins a statement of its own.
    if (target || !text)
        end_text_run();
    if (!text) {
        write_db_number(target, address, byte);
        return;
    }
    if (run_.empty()) {
        run_start_ = address;
        run_target_ = target;
    }
    run_ += static_cast<char>(byte);
    if (run_.size() == text_line_chars) {
        write_text_line();
        run_is_text_ = true;
    }
}

void listing_writer::write_db_number(const branch_target_entry* target, uint64_t address, uint8_t byte)
{
    std::string hex;
    append_hex(hex, byte, 2);
    operands_.clear();
    append_asm_hex(operands_, hex);
    write_statement(target, address, "DB", operands_, hex);
}

void listing_writer::end_text_run()
{
    if (run_.size() >= min_text_chars || (run_is_text_ && !run_.empty())) {
        write_text_line();
    } else {
        // Too short for a text: one DB line a byte.
        for (size_t i = 0; i < run_.size(); ++i)
            write_db_number(i == 0 ? run_target_ : nullptr, run_start_ + i, static_cast<uint8_t>(run_[i]));
        run_.clear();
        run_target_ = nullptr;
    }
    run_is_text_ = false;
}

void listing_writer::write_text_line()
{
    // A quote inside the text is written twice, as the assembler reads it.
    operands_ = "'";
    for (char c : run_) {
        if (c == '\'')
            operands_ += '\'';
        operands_ += c;
    }
    operands_ += '\'';
    write_statement(run_target_, run_start_, "DB", operands_, {});
    run_.clear();
    run_target_ = nullptr;
}

}  // namespace vx4list
