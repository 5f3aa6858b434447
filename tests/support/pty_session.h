// Runs a built program on a pseudo-terminal, for tests of what a person at
// a terminal sees: single keys, pauses, and the terminal settings after.
#pragma once

#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

namespace test_support {

class pty_session {
public:
    // Starts `program` (a name under the build's bin directory) in `dir`
    // with its standard input, output and error on a new terminal in its
    // default (canonical, echoing) mode.
    pty_session(const std::string& program, const std::vector<std::string>& args, const std::string& dir);
    ~pty_session();
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    // Types bytes on the terminal.
    void send(const std::string& keys);

    // Reads output until `text` has appeared or `timeout_ms` has passed.
    bool wait_for(const std::string& text, int timeout_ms = 10000);

    // Reads whatever output comes within `ms` milliseconds.
    void drain(int ms);

    const std::string& output() const { return output_; }

    // The terminal's settings as they are now.
    struct termios settings() const;

    // Waits for the program to end: its exit status, 128 + signal number,
    // or -1 when it has not ended within `timeout_ms`.
    int wait_exit(int timeout_ms = 10000);

private:
    bool read_some(int timeout_ms);

    int master_ = -1;
    int slave_ = -1;  // kept open to read the settings after the program ends
    pid_t pid_ = -1;
    std::string output_;
};

// True when two terminal settings agree in every mode flag and control character.
bool same_settings(const struct termios& a, const struct termios& b);

}  // namespace test_support
