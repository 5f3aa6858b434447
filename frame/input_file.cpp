// Input files over POSIX descriptors.
#include "input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace frame {

bool input_file::open(const std::string& path)
{
    close();
    // Opened without waiting: a FIFO would otherwise hold the open until a
    // writer comes, and it is refused below in any case.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

void input_file::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

size_t input_file::read_at(uint64_t offset, void* into, size_t count) const
{
    if (fd_ < 0)
        return 0;
    unsigned char* bytes = static_cast<unsigned char*>(into);
    size_t got = 0;
    while (got < count) {
        const uint64_t at = offset + got;
        if (at > static_cast<uint64_t>(INT64_MAX))
            break;
        ssize_t n = pread(fd_, bytes + got, count - got, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace frame
