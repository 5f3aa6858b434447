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
    // started by posix_spawn shares the parent's memory until its exec, and
    // its rusage then reports the parent's peak, so this run forks instead:
    // the child's rusage then counts no more of the parent than the pages
    // the parent holds at that moment (keep no large buffer while running
    // it).  VmHWM is also sampled while the program runs.
    bool watch_memory = false;
};

struct process_run {
    double seconds = 0;     // from the start to the exit
    int status = -1;        // the exit status; -1 when it did not start or did not exit
    double max_rss_mb = 0;  // the peak resident size that rusage reports
    long peak_kb = 0;       // with watch_memory: the peak of the sampled VmHWM and the forked child's rusage
    bool ok() const { return status == 0; }
};

// Runs `argv` with its standard output and error on /dev/null; argv[0] is
// looked up on PATH unless it holds a '/'.
process_run run_process(const std::vector<std::string>& argv, const process_options& options = {});

}  // namespace bench_support
