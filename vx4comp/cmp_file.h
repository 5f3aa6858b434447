// One input of the comparison: the compared part of its file and the read
// window that next_byte walks through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/input_file.h"

namespace vx4comp {

inline constexpr uint32_t window_size = 0x3FFF;   // bytes of one window load
inline constexpr uint32_t window_block = 0x4000;  // a re-based window starts on a block

struct cmp_file {
    // Opens an existing regular file for reading; false when it cannot.
    bool open(const std::string& path) { return file.open(path); }
    void close() { file.close(); }

    // Reads up to `count` bytes at file offset `offset` into `into`; returns
    // how many there were (fewer at the end of the file or on a read error).
    size_t read_at(uint64_t offset, uint8_t* into, size_t count) const { return file.read_at(offset, into, count); }

    frame::input_file file;

    uint32_t hdr_size = 0;  // bytes at the front that are not compared
    uint32_t pos = 0;       // next position to compare, counted from hdr_size
    uint32_t length = 0;    // compared bytes: positions at or past it have none
    std::unique_ptr<uint8_t[]> buf;  // the window, window_size bytes
    uint32_t win_start = 0;  // buf holds the positions win_start .. win_end - 1
    uint32_t win_end = 0;
    bool at_end = false;

    bool in_window() const { return win_start <= pos && pos < win_end; }
};

// The byte at the file's `pos`; `pos` advances by one.  At or past the end
// `at_end` is set and the value means nothing.
uint8_t next_byte(cmp_file& file);

}  // namespace vx4comp
