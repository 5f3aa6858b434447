// The cross-reference report: entries of 17-column names and nine
// addresses a line, on pages of 56 lines under a numbered heading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/line_writer.h"
#include "frame/tool_context.h"
#include "xref_index.h"

namespace vx4xref {

inline constexpr int page_length = 56;
inline constexpr char report_title[] = "Vornex 486 (TM) - Cross-Reference";

// The heading of page `page` of the report named `report_name`.
std::string page_heading(const std::string& report_name, int page);

class xref_report {
public:
    // Writes through the context's writer, whose pages the driver starts.
    xref_report(frame::tool_context& ctx, const xref_index& index) : ctx_(ctx), index_(index) {}

    // Writes the entries, given in name order (xref_index::in_order).
    void write_entries(const std::vector<xref_index::ordered_node>& entries);

private:
    static constexpr int addrs_per_line = 9;

    void add_addr(uint32_t address);
    // Writes the line: its name column, then its address fields.
    void put_addr_line();
    frame::line_builder& start_line() { return line_.start(frame::report_rules(ctx_)); }

    frame::tool_context& ctx_;
    const xref_index& index_;
    frame::line_text line_;
    int addr_count_ = 0;
    bool name_on_line_ = false;
};

}  // namespace vx4xref
