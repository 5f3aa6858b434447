// The listing's read window over the input file.
#include "read_window.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx4data {

read_window::~read_window()
{
    if (fd_ >= 0)
        close(fd_);
}

bool read_window::open(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    fd_ = fd;
    file_size_ = static_cast<uint64_t>(st.st_size);
    buffer_.assign(window_size, 0);
    return true;
}

size_t read_window::read_at(uint64_t offset, uint8_t* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd_, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

void read_window::set_image(uint32_t header_size)
{
    header_size_ = header_size;
    win_start_ = win_end_ = 0;
    file_pos_ = header_size;
}

void read_window::fill_forward()
{
    win_start_ = win_end_;
    last_read_ = read_at(file_pos_, buffer_.data(), window_size);
    file_pos_ += last_read_;
    win_end_ += static_cast<uint32_t>(last_read_);
}

bool read_window::refill(uint32_t pos, uint32_t limit, uint8_t& byte)
{
    if (win_start_ != 0 && pos < window_size)
        win_start_ = win_end_ = 0;
    if (win_end_ == 0)
        file_pos_ = header_size_;
    if (pos >= win_end_ || pos < win_start_) {
        if (uint64_t{pos} > uint64_t{win_end_} + window_size || pos < win_start_) {
            win_end_ = pos & ~uint32_t{0x3FFF};
            file_pos_ = uint64_t{header_size_} + win_end_;
        }
        if (limit > win_end_)
            fill_forward();
        // A byte exactly one window past the end, or the last one of its
        // 16,384-byte block, lies just beyond what one read brings in: read
        // on until the window holds it.
        while (pos >= win_end_ && limit > win_end_ && last_read_ > 0)
            fill_forward();
    }
    if (pos - win_start_ >= win_end_ - win_start_)
        return false;
    byte = buffer_[pos - win_start_];
    return true;
}

}  // namespace vx4data
