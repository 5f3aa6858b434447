// Starts a program and reports its peak resident size: run as
//     vx_peak_launcher RESULT-FILE PROGRAM ARGS...
// it runs PROGRAM as its child, waits, and writes "STATUS PEAK-KB" to
// RESULT-FILE (STATUS is the exit status, -1 when the program did not
// exit).  A child's peak counts the pages its parent held when it forked,
// so a benchmark, which holds its inputs, measures through this small
// process instead of starting the program itself.
#include <stdexcept>
#include <string>
#include <sys/resource.h>

#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    try {
        test_support::child_options child;
        child.argv.assign(argv + 2, argv + argc);
        struct rusage usage {};
        const int status = test_support::wait_child(test_support::start_child(child), &usage);
        if (status < 0)
            return 2;
        // exit_status gives 128 + the signal for a program a signal ended.
        const bool exited = status < 128;
        test_support::write_file(argv[1], std::to_string(exited ? status : -1) + " " + std::to_string(usage.ru_maxrss) + "\n");
    } catch (const std::runtime_error&) {
        return 2;
    }
    return 0;
}
