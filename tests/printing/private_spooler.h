// A private print scheduler for one test process: its own configuration,
// spool and socket in a temporary directory, one raw queue whose backend
// keeps every job's bytes in a file.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace printing_test {

class private_spooler {
public:
    // Starts the scheduler and creates the queue; problem() says what
    // stood in the way when that did not work.
    private_spooler();
    // Stops the scheduler (however the tests went) and removes its directory.
    ~private_spooler();
    private_spooler(const private_spooler&) = delete;
    private_spooler& operator=(const private_spooler&) = delete;

    // Empty while the scheduler runs with its queue.
    const std::string& problem() const { return problem_; }

    // "NAME=value" entries that send a client's jobs to the queue.
    std::vector<std::string> client_env() const;

    // The bytes of the next job the backend finished, or nothing when none
    // finished within `timeout`.
    std::optional<std::string> next_job(std::chrono::milliseconds timeout);

    // The end of the scheduler's error log, for failure messages.
    std::string log_tail() const;

private:
    bool start();
    bool fail(const std::string& what);
    int run_client(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

    std::unique_ptr<test_support::scratch_dir> scratch_;  // removed after the scheduler stops
    std::string dir_;
    std::string problem_;
    std::string cupsd_, lpadmin_;
    pid_t pid_ = -1;
    std::set<std::string> taken_;
};

}  // namespace printing_test
