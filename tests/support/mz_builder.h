// Builds small MZ executables for tests: header words, relocation items and
// a load image, laid out as a DOS linker would.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct mz_file {
    uint16_t header_paras = 2;
    uint16_t init_ss = 0, init_sp = 0, init_cs = 0, init_ip = 0;
    uint16_t checksum = 0, overlay_number = 0;
    uint16_t min_extra = 0, max_extra = 0xFFFF;
    uint16_t reloc_table_offset = 0x1C;
    // reloc_count as stored; by default the number of items below.
    int reloc_count = -1;
    std::vector<std::pair<uint16_t, uint16_t>> relocs;  // (segment, offset) in file order
    std::string image;  // the load image, placed at header_paras * 16

    // Writes the 16-bit little-endian `word` at `offset` of the image,
    // growing it with zero bytes where needed.
    mz_file& put_word(size_t offset, uint16_t word);
    mz_file& put_text(size_t offset, const std::string& text);

    std::string bytes() const;
};

}  // namespace test_support
