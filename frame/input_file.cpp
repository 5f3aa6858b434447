// Input files over POSIX descriptors.
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fd_io.h"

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
    return fd_ < 0 ? 0 : read_fully_at(fd_, offset, into, count);
}

}  // namespace frame
