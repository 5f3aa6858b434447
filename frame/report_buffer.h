// The one output buffer of a report: lines collect in a plain byte buffer
// that goes to the report's stream in large writes.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace frame {

// A byte buffer in front of the report's stream (the console, a file or
// the spooler).  The line writers append to it directly; anything written
// through the context's report stream (tool_context::outfp) lands in the
// same buffer, so the two keep their order.  The bytes go on when the
// buffer is full, on flush(), and before the target changes.  A write the
// target refuses marks the buffer failed for good, and bytes written
// after that are dropped, as a failed stream drops them.
class report_buffer final : public std::streambuf {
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
        if (static_cast<size_t>(epptr() - pptr()) >= text.size()) {
            std::memcpy(pptr(), text.data(), text.size());
            pbump(static_cast<int>(text.size()));
        } else {
            append_long(text.data(), text.size());
        }
    }

    void append(char c)
    {
        if (pptr() == epptr())
            send();
        if (pptr() != epptr()) {
            *pptr() = c;
            pbump(1);
        }
    }

    // Hands the bytes kept to the target without flushing the target.
    // False when a write has failed, now or before.
    bool send();

    // send(), then flushes the target too, so that the bytes are on their
    // way (on a terminal: on the screen).  False when any write failed.
    bool flush();

    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void append_long(const char* data, size_t size);
    bool write_through(const char* data, size_t size);

    std::ostream* target_;
    std::unique_ptr<char[]> bytes_;
    bool failed_ = false;
};

}  // namespace frame
