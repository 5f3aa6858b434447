// The line writer: space-to-tab compression, and the writing of each report
// line by the variant's writer kind into the run's report buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tool_context.h"

namespace frame {

// Writes one report line through the tool's line writer.
void put_line(tool_context& ctx, std::string_view text);

// The same for a text its caller has already compressed by the writer's own
// rule (and cut at any zero byte): everything put_line does but that.
void put_compressed_line(tool_context& ctx, std::string_view text);

// Starts the paged writer's pages and writes the first one's heading: each
// page holds `page_length` lines under the text that `heading` gives for
// its number (from 1).  Every page but the first begins with a form feed
// line; the first heading is followed by one empty line, the others by two.
// The headings are neither compressed nor counted.
void start_pages(tool_context& ctx, std::function<std::string(int page)> heading, int page_length);

// Ends the run with code 8 when a write to the report stream failed and
// the tool checks its writes.  Lines wait in the report buffer, so a failed
// write shows here once the buffer has gone on (when full, at a pause, at
// flush_report); close_output and quit find any that is left.
void check_write(tool_context& ctx);

// Hands the report lines written so far on to the report's stream and
// flushes it: for a caller about to write to that stream (the console) by
// another way than the context's writer and report stream.
void flush_report(tool_context& ctx);

// Compresses runs of spaces into tabs in place.
void entab_line(std::string& text, int16_t tab_spacing, bool quote_aware);

}  // namespace frame
