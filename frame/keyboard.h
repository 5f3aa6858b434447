// The console keyboard: a key test without waiting and a key read without echo.
#pragma once

namespace frame {

// Keys come as byte codes 1..255; a key that sends an escape sequence (a
// cursor or function key) reads as 0 followed by one more code, as DOS
// delivers its extended keys.  read_key returns -1 when no key can ever come.
class keyboard {
public:
    virtual ~keyboard() = default;
    virtual bool key_waiting() = 0;
    virtual int read_key() = 0;
    // Hands the terminal back to its own line editing (for whole-line reads).
    virtual void release() {}
};

// The terminal on a file descriptor, switched to non-canonical, no-echo input
// while keys are tested or read.  Its settings come back when release() is
// called, when the object is destroyed, and when a terminating signal
// (Ctrl-C among them) arrives while they are changed.
class terminal_keyboard final : public keyboard {
public:
    explicit terminal_keyboard(int fd);
    ~terminal_keyboard() override;
    terminal_keyboard(const terminal_keyboard&) = delete;
    terminal_keyboard& operator=(const terminal_keyboard&) = delete;

    bool key_waiting() override;
    int read_key() override;
    void release() override;

private:
    bool enter_raw();
    int read_byte(int timeout_ms);

    int fd_;
    int queued_ = -1;  // second half of an extended key
};

}  // namespace frame
