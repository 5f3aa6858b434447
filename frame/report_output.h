// Where the report goes: the console, a new or appended file, or the
// printer; opening it and closing it.
#pragma once

#include "tool_context.h"

namespace frame {

// Creates `outname` as a new file and makes it the report stream; an entry
// of that name that already exists ends the run with code 6, a failure to
// create it with code 2.
void open_output_file(tool_context& ctx);

// Opens `outname` for appending and makes it the report stream: an existing
// file (found as for reading) is only ever added to, a missing one is
// created; code 2 when neither can be done.
void open_append_file(tool_context& ctx);

// Makes the print spooler the report stream (code 2 when it cannot start).
void open_printer(tool_context& ctx);

// Flushes and closes the report stream; a loss ends the run with code 8.
void close_output(tool_context& ctx);

}  // namespace frame
