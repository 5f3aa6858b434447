// A report tool's run from its arguments to its exit status.
#pragma once

#include <functional>

#include "tool_context.h"
#include "tool_streams.h"
#include "tool_variant.h"

namespace frame {

// The answers to --help and --version; otherwise the opening lines, the
// usage rule, then `body`; quit anywhere in it ends the run.  Returns the
// exit status.
int run_tool(const tool_variant& variant, const tool_args& args, tool_streams& io,
             const std::function<void(tool_context&)>& body);

}  // namespace frame
