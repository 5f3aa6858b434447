// Private temporary files in /tmp, created with mkostemp (mode 0600): the
// spool of the first pass's statements, which has no name once created,
// and the copy of a stretch that the disassembler reads by name, which is
// removed when its owner goes.
#pragma once

#include <cstdint>
#include <string>

#include "frame/input_file.h"

namespace vx4list {

class scratch_file {
public:
    scratch_file() = default;
    ~scratch_file();
    scratch_file(const scratch_file&) = delete;
    scratch_file& operator=(const scratch_file&) = delete;

    // A file without a name, for reading and writing; false when none can be made.
    bool create_unnamed();

    // A named file holding `count` bytes of `input` from `offset`; false
    // when it cannot be made or filled.
    bool create_copy(const frame::input_file& input, uint64_t offset, uint64_t count);

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Writes all of `size` bytes; false on failure.
    bool write_all(const char* data, size_t size);

    // Back to the first byte, for reading; false on failure.
    bool rewind();

private:
    bool create_named();

    int fd_ = -1;
    std::string path_;  // empty once unlinked
};

}  // namespace vx4list
