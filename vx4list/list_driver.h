// The listing program's run: command line, input, the disassembler and the
// listing file.
#pragma once

#include "frame/tool_context.h"

namespace vx4list {

extern const frame::tool_variant list_variant;

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4list
