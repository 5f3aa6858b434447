// fork and exec with the descriptors, directory, environment and limits
// of child_options; waits with waitpid.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace test_support {

namespace {

std::vector<std::string> environment_with(const std::vector<std::string>& entries)
{
    std::vector<std::string> env = entries;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        std::string_view key = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(entries.begin(), entries.end(), [&](const std::string& add) { return add.starts_with(key); }))
            env.emplace_back(entry);
    }
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

pid_t start_child(const child_options& options)
{
    // Everything the child needs is made before the fork: after it, the
    // child only calls what is safe there.
    std::vector<std::string> argv_text = options.argv;
    std::vector<std::string> env_text = environment_with(options.env);
    std::vector<char*> argv = pointers(argv_text);
    std::vector<char*> envp = pointers(env_text);
    if (argv_text.empty())
        throw std::runtime_error("no program to start");
    const bool search_path = argv_text[0].find('/') == std::string::npos;
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid != 0)
        return pid;
    if (options.ends_with_parent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
    }
    for (int target = 0; target < 3; ++target)
        if (options.std_fds[static_cast<size_t>(target)] >= 0 &&
            dup2(options.std_fds[static_cast<size_t>(target)], target) < 0)
            _exit(127);
    if (options.file_size_limit > 0) {
        // A write past the limit then fails with EFBIG instead of killing.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {options.file_size_limit, options.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    }
    signal(SIGPIPE, SIG_DFL);
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
        _exit(127);
    if (search_path)
        execvpe(argv[0], argv.data(), envp.data());
    else
        execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

int exit_status(int wait_status)
{
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

int wait_child(pid_t pid, struct rusage* usage)
{
    int status = 0;
    for (;;) {
        const pid_t done = usage ? wait4(pid, &status, 0, usage) : waitpid(pid, &status, 0);
        if (done == pid)
            return exit_status(status);
        if (done < 0 && errno != EINTR)
            return -1;
    }
}

std::optional<int> wait_child_until(pid_t pid, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return exit_status(status);
        if (done < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int stop_child(pid_t pid, int first, std::chrono::milliseconds grace)
{
    kill(pid, first);
    if (auto status = wait_child_until(pid, std::chrono::steady_clock::now() + grace))
        return *status;
    kill(pid, SIGKILL);
    return wait_child(pid);
}

}  // namespace test_support
