// Pseudo-terminal sessions: openpty, a child made the terminal's session
// leader, and bounded waits for what it writes.
#include "pty_session.h"

#include <chrono>
#include <fstream>
#include <string>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "run_program.h"

namespace test_support {
namespace {

// Only a hung program reaches these limits; a working one answers at once.
constexpr int silence_limit_ms = 10000;
// Length of one polling round; the waits below add it per round, so they give up after 5000
// rounds.
constexpr int mode_poll_ms = 2;

}  // namespace

namespace {

// The session leader of a job: puts the program in a process group of its
// own in the foreground, tells its process id, and ends as the program ends.
[[noreturn]] void lead_job(char* const* argv, const std::string& dir, int report_fd)
{
    // Moving the terminal's foreground group from a background group raises SIGTTOU, which would
    // stop the caller. The child inherits this setting and needs it for its own tcsetpgrp.
    signal(SIGTTOU, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        tcsetpgrp(0, getpid());
        // An ignored signal stays ignored across exec, so the default is put back before the
        // program starts.
        signal(SIGTTOU, SIG_DFL);
        close(report_fd);
        if (dir.empty() || chdir(dir.c_str()) == 0)
            execv(argv[0], argv);
        _exit(127);
    }
    // Parent and child both set the group and the foreground, so it holds whichever of them runs
    // first.
    setpgid(child, child);
    tcsetpgrp(0, child);
    // Hands the program's process id to the constructor, which is blocked reading the other end of
    // this pipe.
    ssize_t ignored = write(report_fd, &child, sizeof child);
    (void)ignored;
    close(report_fd);
    int status = 0;
    for (;;) {
        // With WUNTRACED a stop is reported too; it matches neither test below, and the loop waits
        // again.
        pid_t done = waitpid(child, &status, WUNTRACED);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            _exit(126);
        if (WIFEXITED(status))
            _exit(WEXITSTATUS(status));
        if (WIFSIGNALED(status)) {
            // Dies of the same signal as the program, so that wait_exit sees it as if there were
            // no leader between. The _exit covers a signal that does not end this process.
            signal(WTERMSIG(status), SIG_DFL);
            kill(getpid(), WTERMSIG(status));
            _exit(128 + WTERMSIG(status));
        }
    }
}

}  // namespace

// Opens the terminal, forks, and in the child makes it the controlling terminal before exec. For a
// job the child becomes the leader instead and forks the program, whose id comes back through a
// pipe.
pty_session::pty_session(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir, bool as_job)
{
    const std::string path = program_path(program);
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    std::vector<std::string> argv_text{path};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_text)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int report[2] = {-1, -1};
    if (as_job && pipe(report) != 0)
        throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // TIOCSCTTY needs a session leader that has no controlling terminal yet, so setsid comes
        // first.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        close(master_);
        if (slave_ > 2)
            close(slave_);
        // Signals ignored in the test process would stay ignored in the program; run_program_in,
        // for one, ignores SIGPIPE.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP})
            signal(sig, SIG_DFL);
        if (as_job) {
            close(report[0]);
            lead_job(argv.data(), dir, report[1]);
        }
        if (dir.empty() || chdir(dir.c_str()) == 0)
            execv(argv[0], argv.data());
        _exit(127);
    }
    program_pid_ = pid_;
    if (as_job) {
        // With this write end closed, a leader that dies before reporting gives end of file here,
        // and the short read throws instead of hanging.
        close(report[1]);
        pid_t child = -1;
        ssize_t got = read(report[0], &child, sizeof child);
        close(report[0]);
        if (got != static_cast<ssize_t>(sizeof child))
            throw std::runtime_error("the job did not start");
        program_pid_ = child;
    }
    // The slave stays open here, so its settings can be read after the program ends.
}

// The program of a job goes first, as killing its leader would not reliably end it. After
// wait_exit pid_ is -1 and nothing is signalled, since the id may belong to another process by
// then.
pty_session::~pty_session()
{
    if (program_pid_ > 0 && program_pid_ != pid_ && pid_ > 0)
        kill(program_pid_, SIGKILL);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
}

void pty_session::send(const std::string& keys)
{
    std::size_t sent = 0;
    while (sent < keys.size()) {
        // The terminal may take just part of the keys, so the rest is sent from where the last
        // write ended.
        ssize_t n = write(master_, keys.data() + sent, keys.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("write to the terminal failed");
        sent += static_cast<std::size_t>(n);
    }
}

// Appends at most one chunk of 4096 bytes to output_. False covers a timeout as well as a failed
// poll or read, and callers treat these alike.
bool pty_session::read_output(int timeout_ms)
{
    struct pollfd p {master_, POLLIN, 0};
    int ready = poll(&p, 1, timeout_ms);
    if (ready <= 0)
        return false;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0)
        return false;
    output_.append(buf, static_cast<std::size_t>(n));
    return true;
}

// Searches the text as screen() shows it, so seen_ counts positions without the removed carriage
// returns: after "ab\r\nOK", a wait for "OK" finds it at 3 and leaves seen_ at 5. Text that came
// earlier is searched before anything is read.
bool pty_session::wait_for_output(const std::string& text)
{
    for (;;) {
        std::string shown = screen();
        std::size_t at = shown.find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        if (!read_output(silence_limit_ms))
            return false;
    }
}

void pty_session::drain(int ms)
{
    using clock = std::chrono::steady_clock;
    // The end is fixed once, so steady output cannot prolong the drain.
    const auto end = clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock::now()).count();
        if (left <= 0 || !read_output(static_cast<int>(left)))
            return;
    }
}

bool pty_session::wait_for_key_mode(bool key_mode)
{
    for (int waited = 0; waited < silence_limit_ms; waited += mode_poll_ms) {
        // Key mode is ICANON switched off, hence the wait is over when the two flags differ.
        bool canonical = (settings().c_lflag & ICANON) != 0;
        if (canonical != key_mode)
            return true;
        // Serves as the pause between checks and keeps emptying the terminal, so the program does
        // not block on its output.
        read_output(mode_poll_ms);
    }
    return false;
}

bool pty_session::wait_for_stopped(bool stopped)
{
    const std::string stat_path = "/proc/" + std::to_string(program_pid_) + "/stat";
    // An unreadable stat file gives an empty line, which counts as neither state and is tried
    // again.
    for (int waited = 0; waited < silence_limit_ms; waited += mode_poll_ms) {
        std::ifstream stat(stat_path);
        std::string line;
        std::getline(stat, line);
        // "pid (name) S ...": the state follows the closing parenthesis.
        std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size()) {
            bool is_stopped = line[close + 2] == 'T';
            if (is_stopped == stopped)
                return true;
        }
        read_output(mode_poll_ms);
    }
    return false;
}

// Polls for the end while reading output, and gives -1 after 10 seconds of silence; pid_ then
// stays set, so the destructor still kills the process.
int pty_session::wait_exit()
{
    int status = 0;
    // Only silence counts towards the limit: a program that writes a long
    // report is still at work.
    for (int silent = 0;;) {
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (silent >= silence_limit_ms)
            return -1;
        silent = read_output(10) ? 0 : silent + 10;
    }
    pid_ = -1;
    // Picks up what was written just before the end, so screen() is complete afterwards.
    while (read_output(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string pty_session::screen() const
{
    std::string text;
    // A lone carriage return is kept: "a\r\nb\rc" becomes "a\nb\rc".
    for (std::size_t i = 0; i < output_.size(); ++i)
        if (!(output_[i] == '\r' && i + 1 < output_.size() && output_[i + 1] == '\n'))
            text += output_[i];
    return text;
}

struct termios pty_session::settings() const
{
    struct termios t {};
    if (tcgetattr(slave_, &t) != 0)
        throw std::runtime_error("tcgetattr failed");
    return t;
}

bool same_settings(const struct termios& a, const struct termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace test_support
