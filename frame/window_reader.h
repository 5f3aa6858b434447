// A part of an input file read through one window (16,383 bytes unless
// told): filled forward from where the last load ended, and started again
// on a block (16,384 bytes unless told) after a jump back or far ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "input_file.h"

namespace frame {

class window_reader {
public:
    static constexpr uint32_t window_size = 0x3FFF;   // bytes of one load, unless told
    static constexpr uint32_t window_block = 0x4000;  // a re-based window starts on a block

    // A window of `size` bytes, re-based on multiples of `block` (at least 1).
    explicit window_reader(uint32_t size = window_size, uint32_t block = window_block)
        : size_(size), block_(block)
    {
    }
    uint32_t size() const { return size_; }

    // Opens an existing regular file; false when it cannot.  The window
    // has no room yet: allocate_window gives it its bytes.
    bool open(const std::string& path) { return file_.open(path); }
    void close() { file_.close(); }
    const input_file& file() const { return file_; }
    uint64_t file_size() const { return file_.size(); }

    // Makes room for the window; false when there is no memory for it.
    bool allocate_window();

    // A window that holds `size` bytes the caller puts at the pointer
    // returned, positions 0 to size - 1, with no file behind it; null when
    // there is no memory for them.
    uint8_t* hold(uint32_t size);

    // The part that positions count in: `length` bytes from file offset
    // `start`.  The window starts empty.
    void set_range(uint64_t start, uint32_t length);
    uint32_t length() const { return length_; }

    // Reads up to `count` bytes from position `pos` on, never past the
    // part's end, bypassing the window; the count read.
    size_t read_range(uint32_t pos, uint8_t* into, size_t count) const;

    bool holds(uint32_t pos) const { return pos - win_start_ < win_end_ - win_start_; }
    // The byte at `pos`, which the window must hold.
    uint8_t held_byte(uint32_t pos) const { return buffer_[pos - win_start_]; }
    // How many bytes the window holds from `pos` on (0 when not `pos`).
    uint32_t held_from(uint32_t pos) const { return holds(pos) ? win_end_ - pos : 0; }
    // The `count` bytes from `pos` when the window holds them all.
    const uint8_t* span(uint32_t pos, uint32_t count) const
    {
        if (pos < win_start_ || uint64_t{pos} + count > win_end_)
            return nullptr;
        return buffer_.get() + (pos - win_start_);
    }

    // Brings `pos` into the window, loading only where the loads would
    // begin before `limit` (the caller's end of interest, at most the
    // part's end); false when the window cannot be brought to it.
    bool load(uint32_t pos, uint32_t limit);

    // The byte at `pos`, loading the window when it does not hold it; false
    // when it cannot be had (see load).
    bool byte_at(uint32_t pos, uint32_t limit, uint8_t& byte)
    {
        if (!holds(pos) && !load(pos, limit))
            return false;
        byte = held_byte(pos);
        return true;
    }

private:
    input_file file_;
    uint32_t size_;
    uint32_t block_;
    std::unique_ptr<uint8_t[]> buffer_;
    uint64_t start_ = 0;
    uint32_t length_ = 0;
    uint32_t win_start_ = 0;  // the window holds positions win_start_ .. win_end_ - 1
    uint32_t win_end_ = 0;
};

}  // namespace frame
