// Runs a program for a benchmark through posix_spawn.
#include "process_run.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a program with posix_spawnp, waits for it and turns its wait status and resource usage
// into a process_run. With watch_memory the launcher is the direct child, so the wait yields the
// launcher's own status, and the program's status and peak come from the launcher's file
// afterwards. The working directory is changed for the whole calling process around the spawn and
// put back at the end.
extern char** environ;

namespace bench_support {

namespace {

// The pointers aim into the strings' own buffers, so `words` must stay alive and unchanged while
// the array is used. The closing null marks the end for the spawn call.
std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

process_run run_process(const std::vector<std::string>& argv, const process_options& options)
{
    // With watch_memory the small launcher runs the program and writes
    // its exit status and peak to a file of its own.
    const std::filesystem::path peak_file =
        std::filesystem::temp_directory_path() / ("vx_peak_" + std::to_string(getpid()));
    std::vector<std::string> words;
    if (options.watch_memory)
        words = {VX_PEAK_LAUNCHER, peak_file.string()};
    words.insert(words.end(), argv.begin(), argv.end());
    std::vector<char*> args = pointers(words);
    std::vector<std::string> env_words = options.extra_env;
    // Inherited words go last, so a lookup that takes the first match, as getenv does, finds the
    // one from extra_env.
    for (char** e = environ; *e; ++e)
        env_words.emplace_back(*e);
    std::vector<char*> envp = pointers(env_words);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::filesystem::path old = std::filesystem::current_path();
    if (!options.dir.empty())
        std::filesystem::current_path(options.dir);

    process_run result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (options.watch_memory) {
        std::ifstream peak(peak_file);
        // Status 0 here means only that the launcher did its job; the read then replaces it with
        // the program's status, such as 3 from "3 2048". If either step fails, the status becomes
        // -1.
        const bool read = result.status == 0 && (peak >> result.status >> result.peak_kb);
        if (!read)
            result.status = -1;
        result.max_rss_mb = static_cast<double>(result.peak_kb) / 1024.0;
        std::filesystem::remove(peak_file);
    }
    std::filesystem::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace bench_support
