// Statements of the listing, one for each instruction and for each
// undecodable byte or text.
#include "listing_writer.h"

#include "asm_numbers.h"
#include "frame/hex_reader.h"
#include "statement_line.h"

namespace vx4list {

namespace {

// Characters a quoted DB text holds.  A ';' is left out: the
// cross-referencer would take ";" and five hex digits in a text for the
// statement's address comment.
bool is_text_char(uint8_t byte) { return byte >= 0x20 && byte < 0x7F && byte != ';'; }

// Cuts the next field, up to a tab or the end, off `rest`.
std::string_view take_field(std::string_view& rest)
{
    const size_t tab = rest.find('\t');
    const std::string_view field = rest.substr(0, tab);
    rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
    return field;
}

}  // namespace

bool listing_writer::add_record(std::string_view record)
{
    if (record.empty())
        return false;
    const char kind = record[0];
    record.remove_prefix(1);
    uint64_t address = 0;
    if (!frame::parse_hex(take_field(record), address))
        return false;
    switch (kind) {
    case 'S': {
        end_text_run();
        const branch_target_entry* target = targets_.at_statement(address);
        begin_statement(target);
        out_ += target ? add_label(line_, label_name(target->address), record) : record;
        out_ += '\n';
        return true;
    }
    case 'B': {
        end_text_run();
        const branch_target_entry* target = targets_.at_statement(address);
        uint64_t to = 0;
        if (!frame::parse_hex(take_field(record), to))
            return false;
        const std::string_view mnemonic = take_field(record);
        const std::string_view before = take_field(record);
        const std::string_view number = take_field(record);
        const std::string_view after = take_field(record);
        operands_.assign(before);
        if (targets_.is_label(to))
            operands_ += label_name(to);
        else
            operands_ += number;
        operands_ += after;
        write_statement(target, address, mnemonic, operands_, record);
        return true;
    }
    case 'D': {
        uint64_t byte = 0;
        if (!frame::parse_hex(record, byte) || byte > 0xFF)
            return false;
        add_db_byte(address, static_cast<uint8_t>(byte));
        return true;
    }
    default:
        return false;
    }
}

void listing_writer::finish() { end_text_run(); }

void listing_writer::begin_statement(const branch_target_entry* target)
{
    if (target && target->called)
        out_ += ";Procedure\n";
}

void listing_writer::write_statement(const branch_target_entry* target, uint64_t address,
                                     std::string_view mnemonic, std::string_view operands,
                                     std::string_view bytes)
{
    begin_statement(target);
    const std::string label = target ? label_name(target->address) : std::string();
    build_statement(line_, label, mnemonic, operands, address, bytes);
    out_ += line_.view();
    out_ += '\n';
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
    frame::append_hex(hex, byte, 2);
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
    std::string text = "'";
    for (char c : run_) {
        if (c == '\'')
            text += '\'';
        text += c;
    }
    text += '\'';
    write_statement(run_target_, run_start_, "DB", text, {});
    run_.clear();
    run_target_ = nullptr;
}

}  // namespace vx4list
