// The listing's read window over the input file.
#include "read_window.h"


namespace vx4data {

bool read_window::open(const std::string& path)
{
    if (!file_.open(path))
        return false;
    buffer_.assign(window_size, 0);
    return true;
}

void read_window::set_image(uint32_t header_size)
{
    header_size_ = header_size;
    win_start_ = win_end_ = 0;
    file_pos_ = header_size;
}

void read_window::fill_forward()
{
    win_start_ = win_end_;
    last_read_ = read_at(file_pos_, buffer_.data(), window_size);
    file_pos_ += last_read_;
    win_end_ += static_cast<uint32_t>(last_read_);
}

bool read_window::refill(uint32_t pos, uint32_t limit, uint8_t& byte)
{
    if (win_start_ != 0 && pos < window_size)
        win_start_ = win_end_ = 0;
    if (win_end_ == 0)
        file_pos_ = header_size_;
    if (pos >= win_end_ || pos < win_start_) {
        if (uint64_t{pos} > uint64_t{win_end_} + window_size || pos < win_start_) {
            win_end_ = pos & ~uint32_t{0x3FFF};
            file_pos_ = uint64_t{header_size_} + win_end_;
        }
        if (limit > win_end_)
            fill_forward();
        // A byte exactly one window past the end, or the last one of its
        // 16,384-byte block, lies just beyond what one read brings in: read
        // on until the window holds it.
        while (pos >= win_end_ && limit > win_end_ && last_read_ > 0)
            fill_forward();
    }
    if (pos - win_start_ >= win_end_ - win_start_)
        return false;
    byte = buffer_[pos - win_start_];
    return true;
}

}  // namespace vx4data
