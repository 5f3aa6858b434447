// Starting, reading and waiting for the disassembler.
#include "ndisasm_run.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "fd_lines.h"

extern char** environ;

namespace vx4list {

namespace {

std::string hex_number(uint64_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

// The child and the read end of its pipe; whatever way the run ends, the
// pipe is closed and the child waited for, so none is left behind.
class child_process {
public:
    ~child_process()
    {
        if (read_fd >= 0)
            ::close(read_fd);
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            wait();
        }
    }

    // True when the child ended with exit status 0.
    bool wait()
    {
        int status = 0;
        pid_t got;
        do
            got = ::waitpid(pid, &status, 0);
        while (got < 0 && errno == EINTR);
        pid = -1;
        return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    pid_t pid = -1;
    int read_fd = -1;
};

// The file actions and attributes of the spawn, released when it is done.
struct spawn_setup {
    spawn_setup(int pipe_write)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipe_write, STDOUT_FILENO);
        // Its complaints would only repeat ours: the run ends with our message.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes);
        // This program ignores SIGPIPE; the child must not inherit that, so
        // that it ends at once when the pipe is closed on it.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~spawn_setup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    spawn_setup(const spawn_setup&) = delete;
    spawn_setup& operator=(const spawn_setup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

std::vector<std::string> ndisasm_arguments(const ndisasm_request& request)
{
    std::vector<std::string> words{"ndisasm", "-b", "16", "-o", hex_number(request.origin)};
    if (request.skip > 0) {
        words.push_back("-e");
        words.push_back(std::to_string(request.skip));
    }
    // A name that begins with '-' would be read as an option.  Any other
    // stays as it is, so that a name as long as the system allows still
    // opens.
    words.push_back(request.path.starts_with('-') ? "./" + request.path : request.path);
    return words;
}

bool run_ndisasm(const ndisasm_request& request, const std::function<bool(std::string_view)>& each_line)
{
    std::vector<std::string> words = ndisasm_arguments(request);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // A larger pipe lets the child run ahead with fewer switches between
    // the two; where the system refuses, the default size serves.
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    child_process child;
    child.read_fd = fds[0];
    int rc;
    {
        spawn_setup setup(fds[1]);
        rc = posix_spawnp(&child.pid, "ndisasm", &setup.actions, &setup.attributes, argv.data(), environ);
    }
    ::close(fds[1]);
    if (rc != 0) {
        child.pid = -1;
        return false;
    }

    fd_lines lines(child.read_fd);
    for (;;) {
        std::string_view line;
        const fd_lines::result r = lines.next(line);
        if (r == fd_lines::result::end)
            break;
        // The guard closes the pipe and stops the child.
        if (r == fd_lines::result::failed || !each_line(line))
            return false;
    }
    ::close(child.read_fd);
    child.read_fd = -1;
    return child.wait();
}

}  // namespace vx4list
