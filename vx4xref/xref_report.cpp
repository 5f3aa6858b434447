// Layout of the cross-reference report.
#include "xref_report.h"

#include "frame/ascii.h"
#include "frame/ascii.h"
#include "frame/line_writer.h"
#include "frame/text_format.h"

namespace vx4xref {
namespace {

// "%-17s": the name column, and the blanks of a line that goes on with the
// addresses of the entry above it.
constexpr std::string_view name_column = "                 ";

}  // namespace

std::string page_heading(const std::string& report_name, int page)
{
    return frame::format("%s : %-32sPage %3d", report_title, report_name.c_str(), page);
}

void xref_report::write_entries(const std::vector<xref_index::ordered_node>& entries)
{
    for (const xref_index::ordered_node& entry : entries) {
        const xref_node* node = entry.node;
        addr_count_ = 0;
        name_on_line_ = true;
        std::string_view shown = index_.name(*node);
        // 01234h was 1234h in the listing; 0ABCDh was written so.
        if (shown.size() > 1 && shown[0] == '0' && frame::is_digit(shown[1]))
            shown.remove_prefix(1);
        // "%-17s"
        frame::line_builder& line = start_line().text(shown);
        if (shown.size() < name_column.size())
            line.text(name_column.substr(shown.size()));
        if (node->name_size > name_column.size()) {
            // A long name stands on a line of its own.
            frame::put_line(ctx_, "");
            frame::put_line(ctx_, line_);
            start_line().text(name_column);
            name_on_line_ = false;
        }
        add_addr(node->first_addr);
        index_.for_each_ref(*node, [this](uint32_t address) { add_addr(address); });
        put_addr_line();
    }
}

void xref_report::add_addr(uint32_t address)
{
    if (++addr_count_ > addrs_per_line) {
        if (name_on_line_) {
            // An entry of several lines is set off by an empty line.
            frame::put_line(ctx_, "");
            name_on_line_ = false;
        }
        put_addr_line();
        start_line().text(name_column);
        addr_count_ = 1;
    }
    // "  %05X": two blanks and at least five upper-case hex digits.
    line_.line().text("  ").hex(address, 5);
}

void xref_report::put_addr_line() { frame::put_line(ctx_, line_); }

}  // namespace vx4xref
