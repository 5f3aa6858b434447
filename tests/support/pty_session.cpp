// Pseudo-terminal sessions: openpty, a child started by child_process as
// the terminal's session leader, and bounded waits for what it writes.
#include "pty_session.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

#include "child_process.h"
#include "run_program.h"

namespace test_support {
namespace {

// Only a hung program reaches these limits; a working one answers at once.
constexpr int silence_limit_ms = 10000;
// Pause between two looks at the terminal's settings or the process state. The loops add it to
// their count on each pass, so 10000 ms allows 5000 looks. A pass that output cuts short still
// counts as 2 ms.
constexpr int mode_poll_ms = 2;

}  // namespace

// `pid_` is the process this object waits for, `program_pid_` the one that runs the program. They
// differ only for a job, where the leader stands between.
pty_session::pty_session(const std::string& program, const std::vector<std::string>& args,
                         const std::string& dir, bool as_job)
{
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Neither end goes to the child but as its standard streams.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    child_options child;
    child.argv = {program_path(program)};
    child.argv.insert(child.argv.end(), args.begin(), args.end());
    child.dir = dir;
    child.std_fds = {slave_, slave_, slave_};
    child.terminal_session = true;
    if (as_job) {
        const job_ids ids = start_job(child);
        pid_ = ids.leader;
        program_pid_ = ids.program;
    } else {
        pid_ = program_pid_ = start_child(child);
    }
    // The slave stays open here, so its settings can be read after the program ends.
}

// After a successful wait_exit `pid_` is -1 and neither kill runs, since those process numbers may
// by then belong to others. A job's program needs its own SIGKILL, because killing the leader does
// not pass that signal on.
pty_session::~pty_session()
{
    if (program_pid_ > 0 && program_pid_ != pid_ && pid_ > 0)
        kill(program_pid_, SIGKILL);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        wait_child(pid_);
    }
    close(master_);
    close(slave_);
}

void pty_session::send(const std::string& keys)
{
    std::size_t sent = 0;
    while (sent < keys.size()) {
        // The terminal may take only part of the keys. If it takes 3 of 5, the next write starts
        // at offset 3.
        ssize_t n = write(master_, keys.data() + sent, keys.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("write to the terminal failed");
        sent += static_cast<std::size_t>(n);
    }
}

// Makes one poll and at most one read. Because `slave_` stays open here, the program's end does
// not hang up the master, so callers see it as silence.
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

bool pty_session::wait_for_output(const std::string& text)
{
    for (;;) {
        std::string shown = screen();
        // `seen_` is an offset into screen(), not into `output_`. With "= 7\n= " on the screen, a
        // first wait for "= " sets it to 2, and a second finds the text at 4 and sets it to 6.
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
    // The deadline is fixed once, so steady output cannot prolong the wait.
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
        bool canonical = (settings().c_lflag & ICANON) != 0;
        if (canonical != key_mode)
            return true;
        // Reading while waiting keeps the terminal's buffer from filling up and blocking the
        // program before it changes mode.
        read_output(mode_poll_ms);
    }
    return false;
}

bool pty_session::wait_for_stopped(bool stopped)
{
    const std::string stat_path = "/proc/" + std::to_string(program_pid_) + "/stat";
    for (int waited = 0; waited < silence_limit_ms; waited += mode_poll_ms) {
        std::ifstream stat(stat_path);
        std::string line;
        std::getline(stat, line);
        // "pid (name) S ...": the state follows the closing parenthesis.
        std::size_t close = line.rfind(')');
        // The name may itself hold parentheses, hence the search from the right: in "12 (a) b) T"
        // the state is T. When the file cannot be read the line is empty, and the loop tries
        // again.
        if (close != std::string::npos && close + 2 < line.size()) {
            bool is_stopped = line[close + 2] == 'T';
            if (is_stopped == stopped)
                return true;
        }
        read_output(mode_poll_ms);
    }
    return false;
}

int pty_session::wait_exit()
{
    int status = 0;
    // Only silence counts towards the limit: a program that writes a long
    // report is still at work.
    for (int silent = 0;;) {
        // The deadline is the present moment, so the loop soon returns to reading. A program
        // blocked on a full terminal could never end otherwise.
        if (const std::optional<int> ended = wait_child_until(pid_, std::chrono::steady_clock::now())) {
            status = *ended;
            break;
        }
        if (silent >= silence_limit_ms)
            return -1;
        silent = read_output(10) ? 0 : silent + 10;
    }
    // The process has been collected, so the destructor must not signal or wait for it again.
    pid_ = -1;
    // Text written just before the end can still lie in the terminal.
    while (read_output(0)) {
    }
    return status;
}

std::string pty_session::screen() const
{
    std::string text;
    // Only a carriage return directly before a line feed is dropped: "a\rb\r\n" becomes "a\rb\n".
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
    // Comparing the whole structures with memcmp would also take in their padding bytes.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace test_support
