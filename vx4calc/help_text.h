// The help text of the '?' command and the '?' argument.
#pragma once

#include <ostream>

namespace vx4calc {

void write_help(std::ostream& out);

}  // namespace vx4calc
