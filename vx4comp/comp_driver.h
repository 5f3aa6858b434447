// The comparator's run: command line, output, both inputs, then the
// comparison.
#pragma once

#include "frame/tool_context.h"

namespace vx4comp {

extern const frame::tool_variant comp_variant;

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4comp
