// The result line written after every command line.
#pragma once

#include <string>

#include "calc_state.h"

namespace vx4calc {

// The whole result line, newline included; `invalid` shows '?' and no number.
std::string result_line(const calc_state& st, bool invalid);

}  // namespace vx4calc
