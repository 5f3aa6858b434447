// An input file opened for reading: regular files only, with its length and
// bounded reads at any offset.  Every program's reader sits on this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace frame {

class input_file {
public:
    input_file() = default;
    ~input_file() { close(); }
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    // Opens the file at `path`; false when it cannot be opened or is not a
    // regular file (a directory or a device has no length to read up to).
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // The length the file had when it was opened.
    uint64_t size() const { return size_; }

    // Reads up to `count` bytes at `offset` into `into`; the count read,
    // fewer at the end of the file or on a read error.
    size_t read_at(uint64_t offset, void* into, size_t count) const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace frame
