// The one output buffer of a report: lines collect in a plain byte buffer
// that goes to the report's stream in large writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

namespace frame {

// A byte buffer in front of the report's stream (the console, a file or
// the spooler), which the line writers append to.  The bytes go on when
// the buffer is full, on flush(), and before the target changes.  A write
// the target refuses marks the buffer failed for good, and bytes written
// after that are dropped, as a failed stream drops them.
class report_buffer {
public:
    static constexpr size_t capacity = 64 * 1024;

    explicit report_buffer(std::ostream& target);
    report_buffer(const report_buffer&) = delete;
    report_buffer& operator=(const report_buffer&) = delete;

    // Sends what is kept to the current target, then collects for `target`.
    void set_target(std::ostream& target);
    std::ostream& target() const { return *target_; }

    void append(std::string_view text)
    {
        if (capacity - size_ >= text.size()) {
            std::memcpy(bytes_.get() + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            append_long(text.data(), text.size());
        }
    }

    void append(char c)
    {
        if (size_ == capacity)
            send();
        bytes_[size_++] = c;
    }

    // Hands the bytes kept to the target without flushing the target.
    // False when a write has failed, now or before.
    bool send();

    // send(), then flushes the target too, so that the bytes are on their
    // way (on a terminal: on the screen).  False when any write failed.
    bool flush();

    bool failed() const { return failed_; }

private:
    void append_long(const char* data, size_t size);
    bool write_through(const char* data, size_t size);

    std::ostream* target_;
    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace frame
