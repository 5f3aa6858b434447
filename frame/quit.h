// The one way out of a report tool's run: its numbered message, then the
// exception that run_tool catches.
#pragma once

#include <cstdint>
#include <string_view>

#include "quit_codes.h"
#include "tool_context.h"

namespace frame {

// Thrown by quit and caught once by run_tool: the run's exit status.
struct quit_signal {
    int status;
};

// Write the message of `code` and end the run (throw quit_signal).  The
// message shows what it is given: a name (files, codes 1, 2, 6 to 9 and 11)
// or a number (the argument or the command-file line, codes 4 and 5); a
// code whose message shows nothing takes neither.
[[noreturn]] void quit(tool_context& ctx, int16_t code);
[[noreturn]] void quit(tool_context& ctx, int16_t code, std::string_view name);
[[noreturn]] void quit(tool_context& ctx, int16_t code, int number);

}  // namespace frame
