// Whole files as byte strings, for tests, benchmarks and the fuzz harness.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// The bytes of `path`; empty when it cannot be opened.
std::string read_file(const std::filesystem::path& path);

// Writes `bytes` as the whole of `path`, making its directories first;
// throws std::runtime_error when the file cannot be written.
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace test_support
