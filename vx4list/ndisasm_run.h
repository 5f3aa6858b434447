// The disassembler as a child process: `ndisasm` from PATH, started with
// posix_spawnp and an argument vector (never through a shell), its output
// read through a pipe while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_file.h"

namespace vx4list {

struct ndisasm_request {
    std::string path;     // the file it reads
    uint64_t skip = 0;    // bytes at the file's start that it passes over (-e)
    uint64_t origin = 0;  // the address of the first byte it reads (-o)
};

// The words of the command line for `request`.
std::vector<std::string> ndisasm_arguments(const ndisasm_request& request);

enum class ndisasm_result {
    ran,         // to its end, exit status 0, every line taken
    failed,      // not started, a failure status, killed, or a line refused
    spool_full,  // its output could not be kept
};

// Runs ndisasm, copies everything it writes into `spool` and hands each of
// its lines to `each_line`.  On any failure the child is stopped and waited
// for.
ndisasm_result run_ndisasm(const ndisasm_request& request, scratch_file& spool,
                 const std::function<bool(std::string_view)>& each_line);

}  // namespace vx4list
