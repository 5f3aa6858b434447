// Runs a program for a benchmark: the time it took, its exit status and its
// peak memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

struct process_options {
    std::filesystem::path dir;           // where it runs; empty: the current directory
    std::vector<std::string> extra_env;  // NAME=value words, before the inherited environment
    // Measures the program's own peak resident size (peak_kb).  A child
    // counts the pages its parent held when it was started, so the program
    // is run through a small launcher process that reports its peak; the
    // time then includes the launcher's start.
    bool watch_memory = false;
};

struct process_run {
    double seconds = 0;     // from the start to the exit
    int status = -1;        // the exit status; -1 when it did not start or did not exit
    double max_rss_mb = 0;  // the peak resident size that rusage reports
    long peak_kb = 0;       // with watch_memory: the program's peak resident size, in KiB
    bool ok() const { return status == 0; }
};

// Runs `argv` with its standard output and error on /dev/null; argv[0] is
// looked up on PATH unless it holds a '/'.
process_run run_process(const std::vector<std::string>& argv, const process_options& options = {});

}  // namespace bench_support
