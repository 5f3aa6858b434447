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
    // Starts the built program `program` in directory `dir` (the current one
    // when empty) as the session leader of a new pseudo-terminal, which is
    // its standard input, output and error, in the terminal's default
    // canonical, echoing mode.
    //
    // As a job, the program runs as a shell runs it: in a process group of
    // its own, the terminal's foreground group, below a small session
    // leader that waits for it (so Ctrl-Z really stops it).
    pty_session(const std::string& program, const std::vector<std::string>& args, const std::string& dir = "",
                bool as_job = false);
    ~pty_session();
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    void send(const std::string& keys);

    // Reads output until `text` appears after the text of the last wait;
    // false when the program ends or stays silent for a long time first.
    bool wait_for_output(const std::string& text);

    // Reads whatever output comes within `ms` milliseconds.
    void drain(int ms);

    // Waits until the terminal is in (or out of) non-canonical input mode.
    bool wait_for_key_mode(bool key_mode);

    // Waits for the program to end: its exit status, or 128 + signal number.
    int wait_exit();

    // Everything the program has written, carriage returns of line ends removed.
    std::string screen() const;

    struct termios settings() const;

    // The program's own process (below the session leader when run as a job).
    pid_t program_pid() const { return program_pid_; }

    // Waits until the program is stopped (true) or running again (false).
    bool wait_for_stopped(bool stopped);

private:
    bool read_output(int timeout_ms);

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    pid_t program_pid_ = -1;
    std::string output_;
    std::size_t seen_ = 0;
};

// Compares two terminal settings field by field.
bool same_settings(const struct termios& a, const struct termios& b);

}  // namespace test_support
