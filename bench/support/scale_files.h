// Large inputs for the scale runs, written a chunk at a time so that the
// benchmark never holds a whole file in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace bench_support {

// The input sizes of a scale run: 8, 64 and 512 MiB.
inline constexpr uint64_t scale_sizes[] = {uint64_t{8} << 20, uint64_t{64} << 20, uint64_t{512} << 20};

// Writes `size` bytes to a new `path`: `chunk` over and over, the last time
// cut short.  False when the file cannot be written in full.
bool write_repeated(const std::filesystem::path& path, std::string_view chunk, uint64_t size);

}  // namespace bench_support
