// Key-by-key entry: keys read one at a time until a key that ends the entry.
#pragma once

#include "frame/tool_streams.h"
#include "line_entry.h"

namespace vx4calc {

// Reads keys from the terminal (io.keys) or byte by byte from io.in, echoes
// each key that stays in the line, and writes the newline that closes the
// entry.  Returns end_of_input when no key could be had before any was kept.
entry_status read_key_entry(frame::tool_streams& io, entry_line& line);

}  // namespace vx4calc
