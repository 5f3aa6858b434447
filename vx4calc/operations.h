// The operation that the last step of a command line carries out.
#pragma once

#include "calc_state.h"

namespace vx4calc {

// Codes of `pending_op` beyond the operator characters themselves.
constexpr char no_op = '\0';
constexpr char rotate_left_op = 'L';
constexpr char rotate_right_op = 'R';

enum class op_outcome { done, invalid, divide_by_zero };

// Prepares the registers for the display mode, applies `pending_op` and
// trims the result for binary display.
op_outcome carry_out(calc_state& st, char pending_op);

}  // namespace vx4calc
