// Child processes through posix_spawnp and waitpid.
#include "piped_child.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace frame {

namespace {

// The file actions and attributes of a spawn, released when it is done.
class spawn_setup {
public:
    spawn_setup()
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        // These programs ignore SIGPIPE, and an ignored signal would stay
        // ignored in the child: it gets the default back, and an empty
        // mask, so that it ends at once when its pipe is closed on it.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~spawn_setup()
    {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    spawn_setup(const spawn_setup&) = delete;
    spawn_setup& operator=(const spawn_setup&) = delete;

    void join(int fd, int stream) { posix_spawn_file_actions_adddup2(&actions_, fd, stream); }
    void to_null(int stream)
    {
        posix_spawn_file_actions_addopen(&actions_, stream, "/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY,
                                         0);
    }

    int spawn(pid_t& pid, std::vector<char*>& argv)
    {
        return posix_spawnp(&pid, argv[0], &actions_, &attributes_, argv.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace

std::optional<piped_child> start_piped_child(const child_setup& setup)
{
    if (setup.words.empty())
        return std::nullopt;
    std::vector<std::string> words = setup.words;
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    const bool child_reads = setup.piped == piped_stream::input;
    const int ours = child_reads ? fds[1] : fds[0];
    const int theirs = child_reads ? fds[0] : fds[1];
    const int piped = child_reads ? STDIN_FILENO : STDOUT_FILENO;
    pid_t pid = -1;
    int rc;
    {
        spawn_setup spawn;
        spawn.join(theirs, piped);
        if (setup.others_to_null) {
            for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                if (stream != piped)
                    spawn.to_null(stream);
        }
        rc = spawn.spawn(pid, argv);
    }
    ::close(theirs);
    if (rc != 0) {
        ::close(ours);
        return std::nullopt;
    }
    return piped_child{pid, ours};
}

bool wait_for_success(pid_t pid)
{
    int status = 0;
    pid_t got;
    do
        got = waitpid(pid, &status, 0);
    while (got < 0 && errno == EINTR);
    // Where SIGCHLD is ignored (a setting inherited from our parent) the
    // system reaps the child itself and its status is lost: taken as success.
    if (got < 0)
        return errno == ECHILD;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace frame
