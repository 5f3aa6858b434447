// Where the report goes: the console, a new or appended file, or the
// printer; opening it and closing it.
#pragma once

#include <string>
#include <string_view>

#include "tool_context.h"

namespace frame {

// Each opening makes its sink the report stream and its name the report's
// name, which the messages of codes 2, 6 and 8 show.

// Creates the file `name` as a new file; an entry of that name that already
// exists ends the run with code 6, a failure to create it with code 2.
void open_output_file(tool_context& ctx, const std::string& name);

// Opens the file `name` for appending: an existing file (found as for
// reading) is only ever added to, a missing one is created; code 2 when
// neither can be done.
void open_append_file(tool_context& ctx, const std::string& name);

// Starts the print spooler (code 2 when it cannot); `name` is what the
// tool's messages call the printer.
void open_printer(tool_context& ctx, std::string_view name);

// Hands on what the report buffer keeps, flushes and closes the report
// stream; a loss ends the run with code 8.
void close_output(tool_context& ctx);

}  // namespace frame
