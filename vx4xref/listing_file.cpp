// Line reads over an input file with a buffer of its own.
#include "listing_file.h"

#include <algorithm>
#include <cstring>

namespace vx4xref {

bool listing_file::open(const std::string& path)
{
    // A directory opens on this system but holds no lines to read: the
    // input file takes regular files only.
    if (!file_.open(path))
        return false;
    file_pos_ = 0;
    at_end_ = false;
    start_ = end_ = 0;
    return true;
}

void listing_file::close()
{
    file_.close();
    at_end_ = true;
}

bool listing_file::fill()
{
    if (at_end_)
        return false;
    const size_t n = file_.read_at(file_pos_, buffer_.data(), buffer_.size());
    if (n == 0) {
        at_end_ = true;
        return false;
    }
    file_pos_ += n;
    start_ = 0;
    end_ = n;
    return true;
}

bool listing_file::read_line(line_buffer& line)
{
    size_t length = 0;
    bool line_ended = false;
    while (length < line_capacity && !line_ended) {
        if (start_ == end_ && !fill())
            break;
        const size_t room = std::min(line_capacity - length, end_ - start_);
        const char* from = buffer_.data() + start_;
        const void* newline = std::memchr(from, '\n', room);
        const size_t take = newline ? static_cast<size_t>(static_cast<const char*>(newline) - from) + 1 : room;
        std::memcpy(line.bytes_.data() + length, from, take);
        length += take;
        start_ += take;
        line_ended = newline != nullptr;
    }
    if (length == 0)
        return false;
    line.bytes_[length] = '\0';
    const void* zero = std::memchr(line.bytes_.data(), '\0', length);
    line.text_length_ = zero ? static_cast<size_t>(static_cast<const char*>(zero) - line.bytes_.data()) : length;
    return true;
}

}  // namespace vx4xref
