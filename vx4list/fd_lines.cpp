// Line splitting over read(2).
#include "fd_lines.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vx4list {

fd_lines::fd_lines(int fd) : fd_(fd), buffer_(block_size) {}

// The view handed out points into buffer_ and holds only until the next call, which may move or
// overwrite those bytes.
fd_lines::result fd_lines::next(std::string_view& line)
{
    for (;;) {
        const char* from = buffer_.data() + begin_;
        if (const void* nl = std::memchr(from, '\n', end_ - begin_)) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(nl) - from);
            line = std::string_view(from, length);
            begin_ += length + 1;
            return result::line;
        }
        // The unterminated tail is given out once; begin_ then equals end_, so the following call
        // reports the end.
        if (at_end_) {
            if (begin_ == end_)
                return result::end;
            line = std::string_view(from, end_ - begin_);
            begin_ = end_;
            return result::line;
        }
        // Keep the start of a line and read more behind it.
        if (begin_ > 0) {
            std::memmove(buffer_.data(), from, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        // The line now starts at 0, so a full buffer means it does not fit. Reading on would ask
        // for zero bytes, and the 0 returned would pass for the end of the input.
        if (end_ == buffer_.size())
            return result::failed;
        ssize_t n;
        do
            n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        while (n < 0 && errno == EINTR);
        if (n < 0)
            return result::failed;
        if (n == 0) {
            at_end_ = true;
            continue;
        }
        end_ += static_cast<size_t>(n);
    }
}

}  // namespace vx4list
