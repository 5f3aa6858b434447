// Statement layout with tab characters, counting columns as a tab stop
// every eight.
#include "statement_line.h"

#include "asm_numbers.h"

namespace vx4list {

namespace {

constexpr size_t mnemonic_column = 16;
constexpr size_t comment_column = 48;

size_t next_stop(size_t column) { return (column / 8 + 1) * 8; }

// A line_text that counts its columns, for the tab stops.
class line_builder {
public:
    explicit line_builder(frame::line_text& line) : line_(line) { line_.start(); }

    line_builder& add(std::string_view text)
    {
        line_.text(text);
        column_ += text.size();
        return *this;
    }

    // Tabs up to `column`, at least one.
    line_builder& tab_to(size_t column)
    {
        do {
            line_.chr('\t');
            column_ = next_stop(column_);
        } while (column_ < column);
        return *this;
    }

    // The address comment, ";%05X", then " %s" for bytes if there are any.
    void address_comment(uint64_t address, std::string_view bytes)
    {
        line_.text(";").hex(address, 5);
        if (!bytes.empty())
            line_.text(" ").text(bytes);
    }

private:
    frame::line_text& line_;
    size_t column_ = 0;
};

// "label:", tabs to the mnemonic column, the mnemonic, a tab and the
// operands, tabs to the comment column, the address comment.
void build(frame::line_text& line, std::string_view label, std::string_view mnemonic, std::string_view operands,
           uint64_t address, std::string_view bytes)
{
    line_builder b(line);
    if (!label.empty())
        b.add(label).add(":");
    b.tab_to(mnemonic_column).add(mnemonic);
    if (!operands.empty())
        b.tab_to(0).add(operands);
    b.tab_to(comment_column).address_comment(address, bytes);
}

}  // namespace

std::string label_name(uint64_t address)
{
    std::string name = "L";
    append_hex(name, address, 5);
    return name;
}

size_t label_length(uint64_t address)
{
    size_t digits = 1;
    while (address >>= 4)
        ++digits;
    return 1 + (digits < 5 ? 5 : digits);
}

void build_statement(frame::line_text& line, std::string_view label, std::string_view mnemonic,
                     std::string_view operands, uint64_t address, std::string_view bytes, size_t label_room)
{
    const size_t limit = max_line_length - label_room;
    build(line, label, mnemonic, operands, address, bytes);
    if (line.view().size() <= limit)
        return;
    build(line, label, mnemonic, operands, address, {});
    if (line.view().size() <= limit)
        return;
    const size_t excess = line.view().size() - limit;
    operands.remove_suffix(excess < operands.size() ? excess : operands.size());
    build(line, label, mnemonic, operands, address, {});
}

void add_label(std::string& out, std::string_view label, std::string_view unlabelled)
{
    // The unlabelled statement begins with two tabs up to the mnemonic.
    out += label;
    out += ':';
    out += label.size() + 1 < 8 ? "\t\t" : "\t";
    out += unlabelled.substr(unlabelled.size() >= 2 ? 2 : unlabelled.size());
}

}  // namespace vx4list
