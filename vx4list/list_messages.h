// The listing program's messages: the shared ones and a broken MZ header.
#pragma once

#include "frame/quit_messages.h"

namespace vx4list {

inline constexpr frame::quit_messages list_messages = frame::with_messages(frame::base_messages, {
    {frame::bad_header, frame::to_stderr("File: %s - EXE header larger than the file\n")},
});

}  // namespace vx4list
