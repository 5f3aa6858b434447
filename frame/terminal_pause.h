// The console pause: a key pressed while the report scrolls holds it until
// the next key.
#pragma once

#include "tool_context.h"

namespace frame {

// Flushes the line just written to the console and, when a key waits on
// the keyboard, waits for the key that resumes.
void console_pause(tool_context& ctx);

}  // namespace frame
