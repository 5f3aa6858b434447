// The comparer's messages: the shared ones, and a normal end that is
// reported when the comparison went to a file or the printer.
#pragma once

#include "frame/quit_messages.h"

namespace vx4comp {

inline constexpr frame::quit_messages comp_messages = frame::with_messages(frame::base_messages, {
    {frame::normal_end, frame::to_stderr("Program terminated normally\n")},
});

}  // namespace vx4comp
