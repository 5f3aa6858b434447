// Child processes: a program from PATH started with a pipe to its standard
// input, and the wait for its end.  Nothing goes through a shell.
#pragma once

#include <optional>
#include <sys/types.h>

namespace frame {

struct piped_child {
    pid_t pid;
    int input_fd;  // the write end of the pipe to its standard input
};

// Starts `program`, looked up on PATH, with no arguments, its standard
// input the read end of a new pipe, and the signal handling a program
// started from a shell has (SIGPIPE at its default, no signal blocked);
// nothing when it cannot be started.
std::optional<piped_child> start_piped_child(const char* program);

// Waits for the child `pid` to end; true when it exited with status 0.
bool wait_for_success(pid_t pid);

}  // namespace frame
