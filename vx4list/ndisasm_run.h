// The disassembler as a child process: `ndisasm` from PATH, started with
// an argument vector (never through a shell), its output read through a
// pipe while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>


namespace vx4list {

struct ndisasm_request {
    std::string path;     // the file it reads
    uint64_t skip = 0;    // bytes at the file's start that it passes over (-e)
    uint64_t origin = 0;  // the address of the first byte it reads (-o)
};

// The words of the command line for `request`.
std::vector<std::string> ndisasm_arguments(const ndisasm_request& request);

// Runs ndisasm and hands each of its lines to `each_line`.  True when it
// ran to its end with exit status 0 and every line was taken; false when
// it could not be started, failed, was killed, or a line was refused (the
// child is then stopped and waited for).
bool run_ndisasm(const ndisasm_request& request, const std::function<bool(std::string_view)>& each_line);

}  // namespace vx4list
