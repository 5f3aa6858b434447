// Bounded positional reads with pread and a block cache.
#include "file_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {

file_reader::~file_reader()
{
    if (fd_ >= 0)
        close(fd_);
}

bool file_reader::open(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Only regular files have a length and positions to read at.
        close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    for (block& b : blocks_)
        b.start = -1;
    return true;
}

std::optional<uint8_t> file_reader::byte_at(int64_t pos)
{
    if (fd_ < 0 || pos < 0 || static_cast<uint64_t>(pos) >= size_)
        return std::nullopt;
    const int64_t start = pos - pos % block_size;
    block& b = blocks_[static_cast<size_t>(pos / block_size) % block_count];
    if (b.start != start) {
        ssize_t n;
        do
            n = pread(fd_, b.bytes.data(), block_size, start);
        while (n < 0 && errno == EINTR);
        if (n <= 0) {
            b.start = -1;
            return std::nullopt;
        }
        b.start = start;
        b.length = n;
    }
    if (pos - start >= b.length)
        return std::nullopt;
    return b.bytes[static_cast<size_t>(pos - start)];
}

uint16_t file_reader::word_at(int64_t pos)
{
    uint16_t low = byte_at(pos).value_or(0xFF);
    uint16_t high = pos < INT64_MAX ? byte_at(pos + 1).value_or(0xFF) : 0xFF;
    return static_cast<uint16_t>(low | (high << 8));
}

}  // namespace frame
