// Whole files as byte strings, for tests, benchmarks and the fuzz harness.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace test_support {

// The bytes of `path`; empty when it cannot be opened.
std::string read_file(const std::filesystem::path& path);

// Writes `bytes` as the whole of `path`, making its directories first;
// throws std::runtime_error when the file cannot be written.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A file written piece by piece, for inputs too large to hold whole: made
// new (its directories first), each write appended.
class file_writer {
public:
    explicit file_writer(const std::filesystem::path& path);
    void write(std::string_view bytes);
    // Closes the file; false when it could not be opened or a write failed.
    bool close();

private:
    std::ofstream file_;
};

}  // namespace test_support
