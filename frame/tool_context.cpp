// A run starts on the console with the variant's tab spacing.
#include "tool_context.h"

namespace frame {

tool_context::tool_context(const tool_variant& v, tool_streams& streams)
    : variant(v),
      io(streams),
      buffer(streams.out),
      tab_spacing(v.initial_tab_spacing)
{
}

}  // namespace frame
