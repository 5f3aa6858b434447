// The input of the listing: one 16,383-byte window over the image, filled
// forward from where the last read stopped, and started again at a
// 16,384-byte boundary after a jump back or far ahead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/input_file.h"

namespace vx4data {

class read_window {
public:
    static constexpr uint32_t window_size = 0x3FFF;

    // Opens an existing regular file; false when it cannot.
    bool open(const std::string& path);
    uint64_t file_size() const { return file_.size(); }
    const frame::input_file& file() const { return file_; }

    // Reads up to `size` bytes at file offset `offset`; the count read.
    size_t read_at(uint64_t offset, uint8_t* bytes, size_t size) { return file_.read_at(offset, bytes, size); }

    // Where the image starts in the file; the window starts empty.
    void set_image(uint32_t header_size);

    // The image byte at `pos`, which must lie inside the image; false only
    // when the file cannot be read there.  `limit` is the stretch limit,
    // which decides whether a refill is worth making.
    bool byte_at(uint32_t pos, uint32_t limit, uint8_t& byte)
    {
        if (pos - win_start_ < win_end_ - win_start_) {
            byte = buffer_[pos - win_start_];
            return true;
        }
        return refill(pos, limit, byte);
    }

    // The `count` image bytes from `pos` when the window holds them all.
    const uint8_t* span(uint32_t pos, uint32_t count) const
    {
        if (pos < win_start_ || uint64_t{pos} + count > win_end_)
            return nullptr;
        return buffer_.data() + (pos - win_start_);
    }

private:
    bool refill(uint32_t pos, uint32_t limit, uint8_t& byte);
    void fill_forward();

    frame::input_file file_;
    uint32_t header_size_ = 0;
    uint32_t win_start_ = 0;
    uint32_t win_end_ = 0;
    uint64_t file_pos_ = 0;
    size_t last_read_ = 0;
    std::vector<uint8_t> buffer_;
};

}  // namespace vx4data
