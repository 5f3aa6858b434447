// Whole-line entry: one line of standard input into the line buffer.
#pragma once

#include <istream>

#include "calc_state.h"

namespace vx4calc {

enum class entry_status {
    line,          // the line buffer holds the new line
    refused,       // a line that the buffer cannot hold: an invalid entry as a whole
    end_of_input,  // no further line can be read
};

// Reads up to and including a line feed, which is not stored.  A last line
// without a line feed still counts as a line.
entry_status read_whole_line(std::istream& in, entry_line& line);

}  // namespace vx4calc
