// The cross-reference report: entries of 17-column names and nine
// addresses a line, on pages of 56 lines under a numbered heading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/tool_context.h"
#include "xref_index.h"

namespace vx4xref {

inline constexpr int page_length = 56;
inline constexpr char report_title[] = "Vornex 486 (TM) - Cross-Reference";

class xref_report {
public:
    // Makes page_header the writer's page hook for the life of the report.
    xref_report(frame::tool_context& ctx, const xref_index& index);
    ~xref_report();
    xref_report(const xref_report&) = delete;
    xref_report& operator=(const xref_report&) = delete;

    // Starts a page: a form feed before every page but the first, the
    // heading, and its empty lines.
    void page_header();

    // Writes the entries, given in name order (xref_index::in_order).
    void print_tree(const std::vector<const xref_node*>& entries);

private:
    void add_addr(uint32_t address);

    frame::tool_context& ctx_;
    const xref_index& index_;
    int page_number_ = 0;
    std::string report_line_;
    int addr_count_ = 0;
    bool name_on_line_ = false;
};

}  // namespace vx4xref
