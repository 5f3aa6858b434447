// Runs a program for a benchmark through the shared child starter.
#include "process_run.h"

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

#include <chrono>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace bench_support {

process_run run_process(const std::vector<std::string>& argv, const process_options& options)
{
    // With watch_memory the small launcher runs the program and writes
    // its exit status and peak to a file of its own.
    const test_support::scratch_dir peak_dir(false, "vx_peak");
    const std::filesystem::path peak_file = peak_dir.path() / "peak";
    test_support::child_options child;
    if (options.watch_memory)
        child.argv = {VX_PEAK_LAUNCHER, peak_file.string()};
    child.argv.insert(child.argv.end(), argv.begin(), argv.end());
    child.env = options.extra_env;
    child.dir = options.dir.string();
    const int null_out = open("/dev/null", O_WRONLY | O_CLOEXEC);
    child.std_fds = {-1, null_out, null_out};

    process_run result;
    const auto start = std::chrono::steady_clock::now();
    struct rusage usage {};
    const int status = test_support::wait_child(test_support::start_child(child), &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (null_out >= 0)
        close(null_out);
    // A program that could not be started, or ended by a signal, did not exit.
    if (status >= 0 && status < 127) {
        result.status = status;
        result.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    if (options.watch_memory) {
        std::istringstream peak(test_support::read_file(peak_file));
        const bool read = result.status == 0 && (peak >> result.status >> result.peak_kb);
        if (!read)
            result.status = -1;
        result.max_rss_mb = static_cast<double>(result.peak_kb) / 1024.0;
    }
    return result;
}

}  // namespace bench_support
