// Writing a large input from one repeated chunk.
#include "scale_files.h"

#include <algorithm>

#include "tests/support/file_bytes.h"

namespace bench_support {

bool write_repeated(const std::filesystem::path& path, std::string_view chunk, uint64_t size)
{
    test_support::file_writer f(path);
    // An empty chunk would never advance `written` and the loop would not end, so it serves only
    // for size 0.
    if (chunk.empty())
        return size == 0 && f.close();
    for (uint64_t written = 0; written < size;) {
        // A 3-byte chunk and size 8 give 3, 3, then 2.
        const uint64_t n = std::min<uint64_t>(chunk.size(), size - written);
        f.write(chunk.substr(0, n));
        written += n;
    }
    return f.close();
}

}  // namespace bench_support
