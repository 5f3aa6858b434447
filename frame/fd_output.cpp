// File and spooler output over POSIX descriptors.
#include "fd_output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "fd_io.h"
#include "piped_child.h"

namespace frame {

fd_streambuf::fd_streambuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

fd_streambuf::~fd_streambuf() { close(); }

bool fd_streambuf::flush_buffer()
{
    if (fd_ < 0 || failed_)
        return false;
    const bool ok = write_all(fd_, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    failed_ = !ok;
    return ok;
}

fd_streambuf::int_type fd_streambuf::overflow(int_type c)
{
    if (!flush_buffer())
        return traits_type::eof();
    // An eof argument asks only for a flush; any other character goes into the space just freed.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize fd_streambuf::xsputn(const char* s, std::streamsize n)
{
    std::streamsize room = epptr() - pptr();
    if (n <= room) {
        std::memcpy(pptr(), s, static_cast<size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    if (!flush_buffer())
        return 0;
    if (!write_all(fd_, s, static_cast<size_t>(n))) {
        failed_ = true;
        return 0;
    }
    return n;
}

int fd_streambuf::sync() { return flush_buffer() ? 0 : -1; }

bool fd_streambuf::close()
{
    if (fd_ < 0)
        return !failed_;
    flush_buffer();
    if (::close(fd_) != 0)
        failed_ = true;
    // Marks the descriptor as released, so a second call, such as the destructor's, only repeats
    // the result.
    fd_ = -1;
    return !failed_;
}

namespace {

class file_sink final : public report_sink {
public:
    explicit file_sink(int fd) : buf_(fd), stream_(&buf_) {}
    std::ostream& stream() override { return stream_; }
    bool close() override { return buf_.close() && !stream_.bad(); }

private:
    fd_streambuf buf_;
    std::ostream stream_;
};

class printer_sink final : public report_sink {
public:
    printer_sink(int fd, pid_t pid) : buf_(fd), stream_(&buf_), pid_(pid) {}
    ~printer_sink() override { close(); }
    std::ostream& stream() override { return stream_; }
    bool close() override
    {
        bool ok = buf_.close() && !stream_.bad();
        if (pid_ > 0) {
            ok_status_ = wait_for_success(pid_);
            pid_ = -1;
        }
        return ok && ok_status_;
    }

private:
    fd_streambuf buf_;
    std::ostream stream_;
    pid_t pid_;
    bool ok_status_ = true;
};

}  // namespace

create_result create_new_file(const std::string& path, std::unique_ptr<report_sink>& sink)
{
    // O_EXCL refuses any entry already there, even one that cannot be read
    // or a dangling link, so an existing file is never truncated.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? create_result::exists : create_result::failed;
    sink = std::make_unique<file_sink>(fd);
    return create_result::created;
}

bool append_to_file(const std::string& path, std::unique_ptr<report_sink>& sink)
{
    // Opened without waiting, so that a FIFO nobody reads is refused rather
    // than holding the run for ever; writes then wait as they should.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    // Replaces the status flags, dropping O_NONBLOCK while keeping O_APPEND.
    if (fcntl(fd, F_SETFL, O_APPEND) != 0) {
        ::close(fd);
        return false;
    }
    sink = std::make_unique<file_sink>(fd);
    return true;
}

std::unique_ptr<report_sink> start_printer()
{
    const std::optional<piped_child> child = start_piped_child({.words = {"lpr"}});
    if (!child)
        return nullptr;
    return std::make_unique<printer_sink>(child->fd, child->pid);
}

}  // namespace frame
