// The calculator's run: opening lines, then prompt, entry and result until Q.
#pragma once

#include "frame/tool_streams.h"

namespace vx4calc {

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4calc
