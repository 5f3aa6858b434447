// Starting a child program and waiting for it: the one way the tests, the
// print scheduler of the printing test and the benchmarks start programs.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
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
    bool ends_with_parent = false;  // SIGTERM when this process ends first
};

// Starts the child; throws std::runtime_error when it cannot fork.  A child
// that cannot run its program ends with status 127.
pid_t start_child(const child_options& options);

// An exit status as a shell gives it: the code, or 128 + the signal number.
int exit_status(int wait_status);

// Waits for the child to end; its status as exit_status gives it.  `usage`,
// when given, receives the child's resource use.
int wait_child(pid_t pid, struct rusage* usage = nullptr);

// Waits until `deadline` at most; nothing when the child still runs.
std::optional<int> wait_child_until(pid_t pid, std::chrono::steady_clock::time_point deadline);

// Waits up to `grace` after sending `first`, then kills it; its status.
int stop_child(pid_t pid, int first, std::chrono::milliseconds grace);

}  // namespace test_support
