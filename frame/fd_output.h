// Report sinks on POSIX file descriptors: a new file and the print spooler.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <sys/types.h>

namespace frame {

// An output stream buffer over a file descriptor it owns.  A write that the
// system refuses sets badbit on the stream, so callers see failures.
class fd_streambuf final : public std::streambuf {
public:
    explicit fd_streambuf(int fd);
    ~fd_streambuf() override;
    fd_streambuf(const fd_streambuf&) = delete;
    fd_streambuf& operator=(const fd_streambuf&) = delete;

    // Flushes and closes; false when anything written was lost.
    bool close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool flush_buffer();

    int fd_;
    bool failed_ = false;
    char buffer_[8192];
};

// Where a report goes when it is not the console.
class report_sink {
public:
    virtual ~report_sink() = default;
    virtual std::ostream& stream() = 0;
    // Flushes, closes and (for the spooler) waits; false when output was lost.
    virtual bool close() = 0;
};

enum class create_result { created, exists, failed };

// Creates a new file at `path` without ever touching an existing one.
create_result create_new_file(const std::string& path, std::unique_ptr<report_sink>& sink);

// Opens the file at `path` for appending only, creating it when there is
// none; false when it cannot be opened.
bool append_to_file(const std::string& path, std::unique_ptr<report_sink>& sink);

// Starts the print spooler `lpr` from PATH with a pipe to its input.
// Nothing of the user's input goes on its command line.
std::unique_ptr<report_sink> start_printer();

}  // namespace frame
