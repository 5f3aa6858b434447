// The data extractor's messages: most end with a full stop, codes 1 to 4
// go to the console, and a command-file line has a code of its own.
#pragma once

#include "frame/quit_messages.h"

namespace vx4data {

inline constexpr frame::quit_messages data_messages = frame::with_messages(frame::base_messages, {
    {frame::no_input, frame::to_stdout("Can't open input file: %s.\n")},
    {frame::no_output, frame::to_stdout("Can't open output file: %s.\n")},
    {frame::no_memory, frame::to_stdout("Not enough memory available.\n")},
    {frame::bad_argument, frame::to_stdout("Invalid command line argument: %d.\n")},
    {frame::bad_command_file_line, frame::to_stderr("Invalid command file line: %d\n")},
});

}  // namespace vx4data
