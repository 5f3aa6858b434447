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

bool listing_file::read_line(std::string_view& line)
{
    if (!file_.next_line(line, line_capacity))
        return false;
    const void* zero = std::memchr(line.data(), '\0', line.size());
    if (zero)
        line = line.substr(0, static_cast<size_t>(static_cast<const char*>(zero) - line.data()));
    return true;
}

}  // namespace vx4xref
