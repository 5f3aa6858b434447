// Loading the read window.
#include "window_reader.h"

#include <algorithm>
#include <new>

namespace frame {

bool window_reader::allocate_window()
{
    buffer_.reset(new (std::nothrow) uint8_t[size_]);
    return buffer_ != nullptr;
}

uint8_t* window_reader::hold(uint32_t size)
{
    buffer_.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!buffer_)
        return nullptr;
    size_ = size;
    start_ = 0;
    length_ = size;
    win_start_ = 0;
    win_end_ = size;
    return buffer_.get();
}

void window_reader::set_range(uint64_t start, uint32_t length)
{
    start_ = start;
    length_ = length;
    win_start_ = win_end_ = 0;
}

size_t window_reader::read_range(uint32_t pos, uint8_t* into, size_t count) const
{
    if (pos >= length_)
        return 0;
    return file_.read_at(start_ + pos, into, std::min<size_t>(count, length_ - pos));
}

bool window_reader::load(uint32_t pos, uint32_t limit)
{
    uint32_t next = win_end_;  // the next window follows on
    if (pos < win_start_ || uint64_t{win_end_} + size_ < pos)
        next = pos - pos % block_;
    limit = std::min(limit, length_);
    // A window may hold less than a block (16,383 bytes of 16,384), so the
    // last position of a block can lie just past a full window that starts
    // on it; the window that follows on holds it.
    for (int loads = 0; loads < 2 && next < limit; ++loads) {
        const uint32_t want = std::min(size_, length_ - next);
        const size_t got = read_range(next, buffer_.get(), want);
        win_start_ = next;
        win_end_ = next + static_cast<uint32_t>(got);
        if (pos < win_end_ || got < want)
            break;
        next = win_end_;
    }
    return holds(pos);
}

}  // namespace frame
