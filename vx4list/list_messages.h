// The listing program's messages: the shared ones, the disassembler it
// runs, and a broken MZ header.
#pragma once

#include "frame/quit_messages.h"

namespace vx4list {

inline constexpr frame::quit_messages list_messages = frame::with_messages(frame::base_messages, {
    {frame::no_disassembler, frame::to_stderr("Can't run ndisasm (install the Debian package nasm)\n")},
    {frame::bad_header, frame::to_stderr("File: %s - EXE header larger than the file\n")},
});

}  // namespace vx4list
