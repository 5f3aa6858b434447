// Raw-mode terminal keys with the terminal settings restored on every way out.
#include "keyboard.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace frame {
namespace {

// Process-wide, because a signal handler has to reach them.
struct termios saved_settings;
volatile sig_atomic_t raw_fd = -1;
bool handlers_installed = false;

const int restore_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The user's settings with line editing and echo switched off.
struct termios key_mode_of(struct termios t)
{
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

extern "C" void restore_and_reraise(int sig)
{
    if (raw_fd >= 0)
        tcsetattr(raw_fd, TCSANOW, &saved_settings);
    signal(sig, SIG_DFL);
    raise(sig);
}

extern "C" void on_stop_signal(int sig);

void catch_signal(int sig, void (*handler)(int))
{
    struct sigaction act {};
    act.sa_handler = handler;
    sigemptyset(&act.sa_mask);
    sigaction(sig, &act, nullptr);
}

// Ctrl-Z: the shell gets the user's settings back while the program is
// stopped, and the program takes its key mode again when it continues,
// built afresh from the settings the terminal has then.
extern "C" void on_stop_signal(int sig)
{
    const int saved_errno = errno;
    const int fd = raw_fd;
    if (fd >= 0)
        tcsetattr(fd, TCSANOW, &saved_settings);
    signal(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(sig);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    catch_signal(sig, on_stop_signal);
    struct termios now;
    if (fd >= 0 && raw_fd == fd && tcgetattr(fd, &now) == 0) {
        saved_settings = now;
        struct termios keys = key_mode_of(now);
        tcsetattr(fd, TCSANOW, &keys);
    }
    errno = saved_errno;
}

void install_handlers()
{
    if (handlers_installed)
        return;
    handlers_installed = true;
    for (int sig : restore_signals) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue;  // keep a signal ignored when the caller ignores it
        catch_signal(sig, restore_and_reraise);
    }
    struct sigaction old {};
    sigaction(SIGTSTP, nullptr, &old);
    if (old.sa_handler != SIG_IGN)
        catch_signal(SIGTSTP, on_stop_signal);
}

}  // namespace

terminal_keyboard::terminal_keyboard(int fd) : fd_(fd) {}

terminal_keyboard::~terminal_keyboard() { release(); }

bool terminal_keyboard::enter_raw()
{
    if (raw_fd == fd_)
        return true;
    struct termios t;
    if (tcgetattr(fd_, &t) != 0)
        return false;
    saved_settings = t;
    install_handlers();
    t = key_mode_of(t);
    raw_fd = fd_;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) {
        raw_fd = -1;
        return false;
    }
    return true;
}

void terminal_keyboard::release()
{
    if (raw_fd == fd_) {
        tcsetattr(fd_, TCSANOW, &saved_settings);
        raw_fd = -1;
    }
}

// One byte, waiting at most timeout_ms (negative: for ever); -1 for none.
int terminal_keyboard::read_byte(int timeout_ms)
{
    for (;;) {
        struct pollfd p {fd_, POLLIN, 0};
        int ready = poll(&p, 1, timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return -1;
        unsigned char c;
        ssize_t n = read(fd_, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 ? c : -1;
    }
}

bool terminal_keyboard::key_waiting()
{
    if (queued_ >= 0)
        return true;
    enter_raw();
    for (;;) {
        struct pollfd p {fd_, POLLIN, 0};
        int ready = poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (p.revents & POLLIN);
    }
}

int terminal_keyboard::read_key()
{
    if (queued_ >= 0) {
        int k = queued_;
        queued_ = -1;
        return k;
    }
    enter_raw();
    int c = read_byte(-1);
    if (c != 0x1B)
        return c;
    // An escape that is followed at once by more bytes is a key sequence;
    // the bytes of one sequence arrive together, a person types slower.
    const int gap_ms = 30;
    int next = read_byte(gap_ms);
    if (next < 0)
        return 0x1B;
    int last = next;
    if (next == '[' || next == 'O') {
        for (int i = 0; i < 16; ++i) {
            int b = read_byte(gap_ms);
            if (b < 0)
                break;
            last = b;
            if (b >= 0x40 && b <= 0x7E)
                break;
        }
    }
    queued_ = last;
    return 0;
}

}  // namespace frame
