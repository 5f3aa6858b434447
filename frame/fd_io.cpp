// Read and write loops over read(2) and write(2).
#include "fd_io.h"

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace frame {

bool write_all(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// Calls `read(at, wanted, got)` until `count` bytes are in or it gives
// nothing (the end, or an error other than an interruption).
template <typename Read>
size_t read_until_full(void* into, size_t count, Read read)
{
    char* bytes = static_cast<char*>(into);
    size_t got = 0;
    while (got < count) {
        const ssize_t n = read(bytes + got, count - got, got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

}  // namespace

size_t read_fully(int fd, void* into, size_t count)
{
    return read_until_full(into, count, [fd](char* at, size_t wanted, size_t) { return ::read(fd, at, wanted); });
}

size_t read_fully_at(int fd, uint64_t offset, void* into, size_t count)
{
    return read_until_full(into, count, [fd, offset](char* at, size_t wanted, size_t got) -> ssize_t {
        const uint64_t from = offset + got;
        if (from > static_cast<uint64_t>(INT64_MAX))
            return 0;  // past any offset the system takes
        return ::pread(fd, at, wanted, static_cast<off_t>(from));
    });
}

}  // namespace frame
