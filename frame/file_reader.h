// The one bounded reader for input files: reads at any position, never
// past the end, through a small cache of file blocks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "input_file.h"

namespace frame {

class file_reader {
public:
    file_reader() = default;
    file_reader(const file_reader&) = delete;
    file_reader& operator=(const file_reader&) = delete;

    // Opens an existing file for binary reading; false when it cannot.
    bool open(const std::string& path);
    bool is_open() const { return file_.is_open(); }

    uint64_t size() const { return file_.size(); }

    // The file itself, for reads that do not go through the cache.
    const input_file& input() const { return file_; }

    // The byte at `pos`, or nothing when `pos` lies outside the file.
    std::optional<uint8_t> byte_at(int64_t pos);

    // The little-endian word at `pos`; each byte outside the file reads as FFh.
    uint16_t word_at(int64_t pos);

    // The cache reads the file in blocks of this size, at multiples of it.
    // A caller that visits blocks in ascending order has each read once.
    static constexpr int64_t block_size = 4096;

private:
    // Direct-mapped: reads alternate between a table and the places it
    // points at, so one block alone would be read again and again.
    static constexpr size_t block_count = 16;
    struct block {
        int64_t start = -1;
        int64_t length = 0;
        std::array<uint8_t, block_size> bytes{};
    };
    input_file file_;
    std::array<block, block_count> blocks_{};
};

}  // namespace frame
