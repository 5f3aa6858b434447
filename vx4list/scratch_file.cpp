// Temporary files: created exclusively, never shared, always removed.
#include "scratch_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "frame/fd_io.h"

namespace vx4list {

// A named file is unlinked here; one from create_unnamed has an empty path and is only closed.
scratch_file::~scratch_file()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.empty())
        ::unlink(path_.c_str());
}

bool scratch_file::create_named()
{
    std::string name = "/tmp/vx4list.XXXXXX";
    // Writes the chosen name over the X's in place, so `name` is then the real path; O_CLOEXEC
    // closes the descriptor in programs started by exec.
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    fd_ = fd;
    path_ = name;
    return true;
}

bool scratch_file::create_unnamed()
{
    if (!create_named())
        return false;
    ::unlink(path_.c_str());
    // Keeps the destructor from unlinking a name that another file may have taken since.
    path_.clear();
    return true;
}

bool scratch_file::write_all(const char* data, size_t size) { return frame::write_all(fd_, data, size); }

bool scratch_file::rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

bool scratch_file::create_copy(const frame::input_file& input, uint64_t offset, uint64_t count)
{
    if (!create_named())
        return false;
    std::vector<char> block(1 << 16);
    while (count > 0) {
        const size_t want = count < block.size() ? static_cast<size_t>(count) : block.size();
        const size_t got = input.read_at(offset, block.data(), want);
        // A short read fails the copy too: 70000 bytes must come as 65536 and then 4464.
        if (got != want || !write_all(block.data(), got))
            return false;
        offset += got;
        count -= got;
    }
    return true;
}

}  // namespace vx4list
