// Listing lines as C strings.
#include "listing_file.h"

#include <cstring>
#include <filesystem>

namespace vx4xref {

bool listing_file::open(const std::string& path)
{
    if (!file_.open(path))
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    size_ = error ? 0 : size;
    return true;
}

bool listing_file::read_line(listing_line& line)
{
    const size_t length = file_.read_line(line.bytes_.data(), line_capacity);
    if (length == 0)
        return false;
    line.bytes_[length] = '\0';
    const void* zero = std::memchr(line.bytes_.data(), '\0', length);
    line.text_length_ = zero ? static_cast<size_t>(static_cast<const char*>(zero) - line.bytes_.data()) : length;
    return true;
}

}  // namespace vx4xref
