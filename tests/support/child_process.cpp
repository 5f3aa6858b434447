// fork and exec with the descriptors, directory, environment and limits
// of child_options; waits with waitpid.
#include "child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Starts programs by fork and exec, waits for them, and turns a wait status into the number a
// shell would give. start_child and start_job both go through start, which builds the argument and
// environment arrays before the fork and then applies descriptors, limits, terminal and directory
// in the child. A job has one more process, lead_job, between the caller and the program.
// run_child puts pipes on the streams left at -1 and moves data with poll until the outputs close.
// A successful wait reaps the child, so its process id must not be waited for or signalled
// afterwards.
extern char** environ;

namespace test_support {

namespace {

std::vector<std::string> environment_with(const std::vector<std::string>& entries)
{
    std::vector<std::string> env = entries;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        // The key keeps its '=', so an added "PATH=/x" drops an inherited "PATH=/bin" but not
        // "PATHEXT=y".
        std::string_view key = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(entries.begin(), entries.end(), [&](const std::string& add) { return add.starts_with(key); }))
            env.emplace_back(entry);
    }
    return env;
}

// Both ends of a pipe, closed when it goes unless closed before.
struct pipe_ends {
    // -1 marks an end that is closed or was never opened.
    int fd[2] = {-1, -1};
    pipe_ends()
    {
        if (pipe2(fd, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
    }
    ~pipe_ends() { close_end(0), close_end(1); }
    pipe_ends(const pipe_ends&) = delete;
    pipe_ends& operator=(const pipe_ends&) = delete;
    void close_end(int end)
    {
        if (fd[end] >= 0)
            close(fd[end]);
        // Makes a second close do nothing, and tells run_child's loop that this stream is
        // finished.
        fd[end] = -1;
    }
};

// The result points into `words`, which must outlive it and not be changed meanwhile; the null at
// the end is the end mark exec looks for.
std::vector<char*> pointers(std::vector<std::string>& words)
{
    std::vector<char*> p;
    for (std::string& w : words)
        p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

// Returns only when the exec failed, so each caller follows it with _exit(127). execvpe looks the
// name up on this process's own PATH, not on one given in `envp`.
void exec_program(char* const* argv, char* const* envp, bool search_path)
{
    if (search_path)
        execvpe(argv[0], argv, envp);
    else
        execve(argv[0], argv, envp);
}

// The session leader of a job: puts the program in a process group of its
// own in the terminal's foreground, writes its process id to `report_fd`,
// and ends as the program ends.
[[noreturn]] void lead_job(char* const* argv, char* const* envp, bool search_path, int report_fd)
{
    // A process outside the foreground group that calls tcsetpgrp is stopped by SIGTTOU unless it
    // ignores the signal. The child inherits this setting for its own call, then restores the
    // default, because an ignored signal would stay ignored across exec.
    signal(SIGTTOU, SIG_IGN);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        tcsetpgrp(0, getpid());
        signal(SIGTTOU, SIG_DFL);
        exec_program(argv, envp, search_path);
        _exit(127);
    }
    if (child < 0)
        _exit(126);
    // Parent and child both make these two calls, since either may run first after the fork. The
    // program thus has the terminal before its exec, and also before its id is reported below.
    setpgid(child, child);
    tcsetpgrp(0, child);
    const ssize_t ignored = write(report_fd, &child, sizeof child);
    (void)ignored;
    close(report_fd);
    int status = 0;
    for (;;) {
        // WUNTRACED also reports a stopped program; a stop matches neither test below, so the
        // leader just waits on.
        const pid_t done = waitpid(child, &status, WUNTRACED);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            _exit(126);
        if (WIFEXITED(status))
            _exit(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) {
            // The leader ends by the same signal, so that its own parent sees the program's fate:
            // a program ended by SIGTERM (15) gives 143 through exit_status. The _exit gives the
            // same number should the signal not end the leader.
            signal(WTERMSIG(status), SIG_DFL);
            kill(getpid(), WTERMSIG(status));
            _exit(128 + WTERMSIG(status));
        }
    }
}

// start_child, and with `report_fd` the leader of a job (see start_job).
pid_t start(const child_options& options, int report_fd)
{
    // Everything the child needs is made before the fork: after it, the
    // child only calls what is safe there.
    std::vector<std::string> argv_text = options.argv;
    std::vector<std::string> env_text = environment_with(options.env);
    std::vector<char*> argv = pointers(argv_text);
    std::vector<char*> envp = pointers(env_text);
    if (argv_text.empty())
        throw std::runtime_error("no program to start");
    // A relative path with a '/' is resolved by the exec, after the chdir below, so it counts from
    // options.dir.
    const bool search_path = argv_text[0].find('/') == std::string::npos;
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid != 0)
        return pid;
    if (options.ends_with_parent) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Had the parent ended between the fork and the prctl, the signal would never come; a
        // changed parent id shows that case.
        if (getppid() != parent)
            _exit(127);
    }
    // dup2 leaves the copy without close-on-exec, so it stays open in the program while the
    // O_CLOEXEC original goes at the exec.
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
    if (options.address_space_limit > 0) {
        struct rlimit limit {options.address_space_limit, options.address_space_limit};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
    }
    // run_child ignores SIGPIPE in this process, and a child would inherit that through the exec.
    signal(SIGPIPE, SIG_DFL);
    if (options.terminal_session) {
        // Only a session leader can take a controlling terminal, so setsid comes first; descriptor
        // 0 is already the terminal because the dup2 loop has run.
        setsid();
        ioctl(0, TIOCSCTTY, 0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP})
            signal(sig, SIG_DFL);
    }
    if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
        _exit(127);
    if (report_fd >= 0)
        lead_job(argv.data(), envp.data(), search_path, report_fd);
    exec_program(argv.data(), envp.data(), search_path);
    _exit(127);
}

}  // namespace

pid_t start_child(const child_options& options) { return start(options, -1); }

job_ids start_job(const child_options& options)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    job_ids ids{-1, -1};
    try {
        ids.leader = start(options, report[1]);
    } catch (...) {
        close(report[0]);
        close(report[1]);
        throw;
    }
    // With this copy of the write end open, the read below would never see the end of the pipe if
    // the leader died before reporting.
    close(report[1]);
    const ssize_t got = read(report[0], &ids.program, sizeof ids.program);
    close(report[0]);
    // A leader that ends without writing the id leaves a short read, usually 0 bytes.
    if (got != static_cast<ssize_t>(sizeof ids.program))
        throw std::runtime_error("the job did not start");
    return ids;
}

// Exit code 3 gives 3; death by SIGKILL (9) gives 137.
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
        // Only an interrupted wait is retried; -1 means there was no such child to wait for.
        if (done < 0 && errno != EINTR)
            return -1;
    }
}

// Asks every 20 ms, and at least once even when the deadline has passed. A value means the wait is
// over; nullopt leaves the child still to be reaped.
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
    // SIGKILL cannot be caught or ignored, so the wait that follows needs no deadline.
    kill(pid, SIGKILL);
    return wait_child(pid);
}

child_run run_child(child_options options, std::string_view input, int timeout_ms)
{
    pipe_ends in_pipe, out_pipe, err_pipe;
    if (options.std_fds[0] >= 0)
        in_pipe.close_end(0), in_pipe.close_end(1);
    if (options.std_fds[1] >= 0)
        out_pipe.close_end(0), out_pipe.close_end(1);
    if (options.std_fds[2] >= 0)
        err_pipe.close_end(0), err_pipe.close_end(1);
    for (int target = 0; target < 3; ++target) {
        int& fd = options.std_fds[static_cast<size_t>(target)];
        if (fd < 0)
            fd = target == 0 ? in_pipe.fd[0] : (target == 1 ? out_pipe : err_pipe).fd[1];
    }
    const pid_t pid = start_child(options);
    // The child has its own copies of these ends. If the parent kept an output's write end,
    // reading that pipe would never reach its end and the loop below would not finish.
    in_pipe.close_end(0);
    out_pipe.close_end(1);
    err_pipe.close_end(1);

    child_run run;
    size_t fed = 0;
    int& in_fd = in_pipe.fd[1];
    // With nothing to feed, the child sees end of input at once.
    if (input.empty())
        in_pipe.close_end(1);
    // A child that stops reading must not end this process.
    signal(SIGPIPE, SIG_IGN);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The loop ends when both outputs are closed; with neither piped, when
    // the input has been taken.
    const bool outputs_piped = out_pipe.fd[0] >= 0 || err_pipe.fd[0] >= 0;
    while (out_pipe.fd[0] >= 0 || err_pipe.fd[0] >= 0 || (!outputs_piped && in_fd >= 0)) {
        // poll passes over negative descriptors and reports no events for them, so closed streams
        // can stay in the array.
        struct pollfd p[3] = {{out_pipe.fd[0], POLLIN, 0}, {err_pipe.fd[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
        int wait_ms = -1;
        // After the kill the wait has no limit again, and the loop collects what is left in the
        // pipes until they close.
        if (timeout_ms > 0 && !run.timed_out) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait_ms = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        const int ready = poll(p, 3, wait_ms);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0) {
            kill(pid, SIGKILL);
            run.timed_out = true;
            continue;
        }
        char buf[65536];
        for (int i = 0; i < 2; ++i) {
            pipe_ends& from = i == 0 ? out_pipe : err_pipe;
            if (from.fd[0] >= 0 && (p[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = read(from.fd[0], buf, sizeof buf);
                if (n > 0)
                    (i == 0 ? run.out : run.err).append(buf, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    from.close_end(0);
            }
        }
        if (in_fd >= 0 && (p[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(in_fd, input.data() + fed, input.size() - fed);
            if (n > 0)
                fed += static_cast<size_t>(n);
            // Closing after the last byte gives the child its end of input. A failed write, as
            // when the child has stopped reading, ends the feeding but not the collecting of
            // output.
            if ((n < 0 && errno != EINTR) || fed == input.size())
                in_pipe.close_end(1);
        }
    }
    // The child may close its outputs before taking all input; it must see end of input here, or
    // the wait could last forever.
    in_pipe.close_end(1);
    run.status = wait_child(pid);
    return run;
}

std::optional<std::string> find_on_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + program;
        // An empty PATH element is passed over, and an unset PATH finds nothing.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

}  // namespace test_support
