// Listing lines as C strings.
#include "listing_file.h"

#include <cstring>
#include <filesystem>

namespace vx4xref {

bool listing_file::open(const std::string& path)
{
    if (!reader_.open(path))
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    size_ = error ? 0 : size;
    return true;
}

bool listing_file::read_line(std::string_view& line)
{
    // The reader is given more of the file here rather than inside
    // next_line, so that every fill of its buffer is searched for zeros.
    if (!at_hand(1))
        read_more();
    if (!reader_.next_line(line, line_capacity))
        return false;
    if (zero_at_hand_) {
        const void* zero = std::memchr(line.data(), '\0', line.size());
        if (zero)
            line = line.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - line.data()));
    }
    return true;
}

void listing_file::read_more()
{
    reader_.refill();
    const std::string_view bytes = reader_.bytes_at_hand();
    zero_at_hand_ = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
}

}  // namespace vx4xref
