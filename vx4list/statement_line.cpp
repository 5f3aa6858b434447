// Statement layout with tab characters, counting columns as a tab stop
// every eight, built with the frame's line builder.
#include "statement_line.h"

namespace vx4list {

namespace {

constexpr uint32_t mnemonic_column = 16;
constexpr uint32_t comment_column = 48;

// "label:", tabs to the mnemonic column, the mnemonic, a tab and the
// operands, tabs to the comment column, the address comment.  The line
// holds tabs of its own and goes out as it is.
void build(frame::line_text& line, std::string_view label, std::string_view mnemonic, std::string_view operands,
           uint64_t address, std::string_view bytes)
{
    frame::line_builder& b = line.start(frame::line_rules{});
    if (!label.empty())
        b.text(label).text(":");
    b.tab_to(mnemonic_column).text(mnemonic);
    if (!operands.empty())
        b.tab_to(0).text(operands);
    // ";%05X", then " %s" of the bytes if there are any
    b.tab_to(comment_column).text(";").hex(address, 5);
    if (!bytes.empty())
        b.text(" ").text(bytes);
}

}  // namespace

std::string label_name(uint64_t address)
{
    std::string name = "L";
    frame::append_hex(name, address, 5);
    return name;
}

size_t label_length(uint64_t address) { return 1 + frame::hex_width(address, 5); }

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

std::string_view add_label(frame::line_text& line, std::string_view label, std::string_view unlabelled)
{
    // The unlabelled statement begins with two tabs up to the mnemonic.
    unlabelled.remove_prefix(unlabelled.size() >= 2 ? 2 : unlabelled.size());
    return line.start(frame::line_rules{}).text(label).text(":").tab_to(mnemonic_column).text(unlabelled).view();
}

}  // namespace vx4list
