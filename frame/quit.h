// The one way out of a report tool's run: its numbered message, then the
// exception that run_tool catches.
#pragma once

#include <cstdint>

#include "tool_context.h"

namespace frame {

// Thrown by quit and caught once by run_tool: the run's exit status.
struct quit_signal {
    int status;
};

// Writes the message of `code` and ends the run (throws quit_signal).
[[noreturn]] void quit(tool_context& ctx, int16_t code, int16_t arg = 0);

}  // namespace frame
