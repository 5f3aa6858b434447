// The header reporter's messages: the shared ones, and a file that is not
// an MZ executable.  It checks its writes once, at the end (code 8).
#pragma once

#include "frame/quit_messages.h"

namespace vx4hdr {

inline constexpr frame::quit_messages hdr_messages = frame::with_messages(frame::base_messages, {
    {frame::not_exe, frame::to_stderr("File: %s - not .EXE\n")},
});

}  // namespace vx4hdr
