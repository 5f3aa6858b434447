// Child processes: a program from PATH started with an argument vector
// (never through a shell) and a pipe to its standard input or from its
// standard output, and the wait for its end.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace frame {

// The child's standard stream that the pipe is joined to.
enum class piped_stream { input, output };

struct child_setup {
    std::vector<std::string> words;  // the program, looked up on PATH, then its arguments
    piped_stream piped = piped_stream::input;
    bool others_to_null = false;     // the two streams not piped go to /dev/null rather than ours
};

struct piped_child {
    pid_t pid;
    int fd;  // our end of the pipe: its write end when the child reads, its read end when it writes
};

// Starts the child `setup` describes, with the signal handling a program
// started from a shell has (SIGPIPE at its default, no signal blocked);
// nothing when it cannot be started.  Our end of the pipe is closed on exec.
std::optional<piped_child> start_piped_child(const child_setup& setup);

// Waits for the child `pid` to end; true when it exited with status 0.
bool wait_for_success(pid_t pid);

}  // namespace frame
