// Lines read from a file descriptor in large blocks: the pipe from the
// disassembler and the spool file read back.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vx4list {

class fd_lines {
public:
    explicit fd_lines(int fd);

    enum class result { line, end, failed };

    // The next line without its line feed; a last line without one counts
    // too.  A read error or a line longer than the block size is a failure.
    result next(std::string_view& line);

    static constexpr size_t block_size = 1 << 16;

private:
    int fd_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool at_end_ = false;
};

}  // namespace vx4list
