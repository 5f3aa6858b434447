// The cross-referencer's run: command line, listing, output and report.
#pragma once

#include "frame/tool_context.h"

namespace vx4xref {

extern const frame::tool_variant xref_variant;

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4xref
