// Starting a child program and waiting for it: the one way the tests, the
// print scheduler of the printing test, the benchmarks and their launcher
// start programs.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

namespace test_support {

struct child_options {
    // argv[0] is a path, or a name looked up on PATH when it holds no '/'.
    std::vector<std::string> argv;
    // "NAME=value" entries, each replacing the inherited entry of its name.
    std::vector<std::string> env;
    std::string dir;  // where it runs; empty: the current directory
    // The descriptors that become its standard input, output and error;
    // -1 leaves the inherited one.  Open them with O_CLOEXEC (pipe2, open):
    // the child keeps only these three.
    std::array<int, 3> std_fds{-1, -1, -1};
    uint64_t file_size_limit = 0;  // RLIMIT_FSIZE, SIGXFSZ ignored; 0 for none
    uint64_t address_space_limit = 0;  // RLIMIT_AS in bytes; 0 for none
    bool ends_with_parent = false;  // SIGTERM when this process ends first
    // The leader of a new session whose controlling terminal is its
    // standard input, with every signal at its default action.
    bool terminal_session = false;
};

// Starts the child; throws std::runtime_error when it cannot fork.  A child
// that cannot run its program ends with status 127.
pid_t start_child(const child_options& options);

// The two processes of a job (start_job).
struct job_ids {
    pid_t leader;
    pid_t program;
};

// Starts the child, which must have terminal_session, as a shell starts a
// job: a small session leader whose child runs the program in a process
// group of its own, the terminal's foreground group (so Ctrl-Z really
// stops it); the leader waits for it and ends as it ends.
job_ids start_job(const child_options& options);

// An exit status as a shell gives it: the code, or 128 + the signal number.
int exit_status(int wait_status);

// Waits for the child to end; its status as exit_status gives it.  `usage`,
// when given, receives the child's resource use.
int wait_child(pid_t pid, struct rusage* usage = nullptr);

// Waits until `deadline` at most; nothing when the child still runs.
std::optional<int> wait_child_until(pid_t pid, std::chrono::steady_clock::time_point deadline);

// Waits up to `grace` after sending `first`, then kills it; its status.
int stop_child(pid_t pid, int first, std::chrono::milliseconds grace);

// What a child run to its end left on its two output pipes.
struct child_run {
    std::string out;
    std::string err;
    int status = -1;         // as exit_status gives it
    bool timed_out = false;  // killed when its time ran out (status 128 + SIGKILL)
};

// Starts the child, feeds `input` to its standard input and collects its
// standard output and error through pipes, all at once so that no pipe
// fills up, and waits for it.  A descriptor given in std_fds is used in
// place of that stream's pipe.  With `timeout_ms` above 0 the child is
// killed when it runs longer.
child_run run_child(child_options options, std::string_view input = {}, int timeout_ms = 0);

// The path of `program` in the first directory of PATH that holds it as an
// executable, or nothing.
std::optional<std::string> find_on_path(const std::string& program);

}  // namespace test_support
