// Line reads over a file descriptor with a buffer of its own.
#include "listing_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx4xref {

listing_file::~listing_file() { close(); }

bool listing_file::open(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A directory opens on this system but holds no lines to read.
        ::close(fd);
        return false;
    }
    fd_ = fd;
    at_end_ = false;
    start_ = end_ = 0;
    return true;
}

void listing_file::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    at_end_ = true;
}

bool listing_file::fill()
{
    if (at_end_ || fd_ < 0)
        return false;
    ssize_t n;
    do
        n = ::read(fd_, buffer_.data(), buffer_.size());
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        at_end_ = true;
        return false;
    }
    start_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
}

bool listing_file::read_line(line_buffer& line)
{
    size_t length = 0;
    bool line_ended = false;
    while (length < line_capacity && !line_ended) {
        if (start_ == end_ && !fill())
            break;
        const size_t room = std::min(line_capacity - length, end_ - start_);
        const char* from = buffer_.data() + start_;
        const void* newline = std::memchr(from, '\n', room);
        const size_t take = newline ? static_cast<size_t>(static_cast<const char*>(newline) - from) + 1 : room;
        std::memcpy(line.bytes_.data() + length, from, take);
        length += take;
        start_ += take;
        line_ended = newline != nullptr;
    }
    if (length == 0)
        return false;
    line.bytes_[length] = '\0';
    const void* zero = std::memchr(line.bytes_.data(), '\0', length);
    line.text_length_ = zero ? static_cast<size_t>(static_cast<const char*>(zero) - line.bytes_.data()) : length;
    return true;
}

}  // namespace vx4xref
