// Processing one command line in steps, up to its result line.
#pragma once

#include <ostream>

#include "calc_state.h"

namespace vx4calc {

enum class line_end { shown, quit };

// Processes `line` from its start: the commands, numbers and the final
// operation, then writes the result line (and the help text or the
// divide-by-zero message where the line asks for them).  Returns quit when
// the line holds the Q that ends the program.
line_end process_line(calc_state& st, entry_line& line, std::ostream& out);

}  // namespace vx4calc
