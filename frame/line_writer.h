// The line writer: each report line, or a batch of them, by the variant's
// writer kind into the run's report buffer, then the page count or the
// console pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "line_builder.h"
#include "tool_context.h"

namespace frame {

// The rules by which the report's lines are built: the run's tab stops
// for the writers that compress runs of spaces (the quote-aware one
// leaving quoted text alone), none for the raw writer.  Every compressing
// writer ends a line at a zero byte.
line_rules report_rules(tool_context& ctx);

// Writes one report line through the tool's line writer, built from
// `text` by the report's rules.
void put_line(tool_context& ctx, std::string_view text);

// The same for a line built by report_rules(ctx), which goes as it is.
void put_line(tool_context& ctx, line_builder& line);
inline void put_line(tool_context& ctx, line_text& line) { put_line(ctx, line.line()); }

// Writes a batch of whole lines built by report_rules(ctx), each with its
// line end (the raw writer: text as it is), in one append to the report
// buffer: for a fast path that builds many lines at a time.  The console
// pause follows the batch, as it follows a line; the paged writer counts
// each line of it.
void put_lines(tool_context& ctx, std::string_view lines);

// Starts the paged writer's pages and writes the first one's heading: each
// page holds `page_length` lines under the text that `heading` gives for
// its number (from 1).  Every page but the first begins with a form feed
// line; the first heading is followed by one empty line, the others by two.
// The headings are neither compressed nor counted.
void start_pages(tool_context& ctx, std::function<std::string(int page)> heading, int page_length);

// Ends the run with code 8 when a write to the report stream failed and
// the tool checks its writes.  Lines wait in the report buffer, so a failed
// write shows here once the buffer has gone on (when full, at a pause);
// close_output and quit find any that is left.
void check_write(tool_context& ctx);

}  // namespace frame
