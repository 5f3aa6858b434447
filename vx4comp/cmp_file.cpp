// The comparison's reader: each file through its own 16383-byte window.
#include "cmp_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx4comp {

cmp_file::~cmp_file() { close(); }

bool cmp_file::open(const std::string& path)
{
    close();
    int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0)
        return false;
    struct stat st;
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Only a regular file has a length and positions to compare.
        ::close(f);
        return false;
    }
    fd = f;
    file_size = static_cast<uint64_t>(st.st_size);
    return true;
}

void cmp_file::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

size_t cmp_file::read_at(uint64_t offset, uint8_t* into, size_t count) const
{
    size_t got = 0;
    while (got < count) {
        ssize_t n = pread(fd, into + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

namespace {

void load_window(cmp_file& f)
{
    uint32_t next = f.win_end;  // the next window follows on
    if (f.pos < f.win_start || uint64_t{f.win_end} + window_size < f.pos)
        next = f.pos - f.pos % window_block;
    // A window holds one byte less than a block, so the last position of a
    // block lies just past a full window that starts on it; the window that
    // follows on holds it.
    for (int load = 0; load < 2 && next < f.length; ++load) {
        const uint32_t want = std::min(window_size, f.length - next);
        const size_t got = f.read_at(uint64_t{f.hdr_size} + next, f.buf.get(), want);
        f.win_start = next;
        f.win_end = next + static_cast<uint32_t>(got);
        if (f.pos < f.win_end || got < want)
            return;
        next = f.win_end;
    }
}

}  // namespace

uint8_t next_byte(cmp_file& f)
{
    if (!f.in_window())
        load_window(f);
    // A position the window could not be brought to (the file came up short
    // of its length) has no byte either.
    if (f.pos >= f.length || !f.in_window())
        f.at_end = true;
    if (f.at_end) {
        ++f.pos;
        return 0;
    }
    const uint8_t byte = f.buf[f.pos - f.win_start];
    ++f.pos;
    return byte;
}

}  // namespace vx4comp
