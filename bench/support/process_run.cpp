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

extern char** environ;

namespace bench_support {

namespace {

long vm_hwm_kb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

// Starts `args` in a forked child with its output and error on /dev/null;
// in the child only calls that are safe after a fork.
bool fork_exec(std::vector<char*>& args, std::vector<char*>& envp, pid_t& pid)
{
    pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0 || dup2(null_fd, STDERR_FILENO) < 0)
            _exit(127);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return true;
}

}  // namespace

process_run run_process(const std::vector<std::string>& argv, const process_options& options)
{
    std::vector<std::string> words = argv;
    std::vector<char*> args = pointers(words);
    std::vector<std::string> env_words = options.extra_env;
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
    const bool started = options.watch_memory
                             ? fork_exec(args, envp, pid)
                             : posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0;
    if (started) {
        int status = 0;
        struct rusage usage {};
        pid_t done = 0;
        if (options.watch_memory) {
            while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
                result.peak_kb = std::max(result.peak_kb, vm_hwm_kb(pid));
                usleep(1000);
            }
        } else {
            done = wait4(pid, &status, 0, &usage);
        }
        if (done == pid) {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            result.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
            if (options.watch_memory)
                result.peak_kb = std::max(result.peak_kb, usage.ru_maxrss);
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

}  // namespace bench_support
