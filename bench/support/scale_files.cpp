// Writing a large input from one repeated chunk.
#include "scale_files.h"

#include <algorithm>
#include <fstream>

namespace bench_support {

// Writes whole chunks, then only the part that still fits: 10 bytes from a 4-byte chunk go out as
// 4, 4 and 2.
bool write_repeated(const std::filesystem::path& path, std::string_view chunk, uint64_t size)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (chunk.empty())
        return size == 0 && f.good();
    for (uint64_t written = 0; f && written < size;) {
        const uint64_t n = std::min<uint64_t>(chunk.size(), size - written);
        f.write(chunk.data(), static_cast<std::streamsize>(n));
        written += n;
    }
    // Closing flushes buffered bytes, so a late write error shows in good().
    f.close();
    return f.good();
}

}  // namespace bench_support
