// The formatted part of an MZ executable's header and its reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "input_file.h"

namespace frame {

inline constexpr uint16_t mz_signature = 0x5A4D;  // "MZ" read as a little-endian word

struct mz_header {
    uint16_t signature;
    uint16_t last_page_bytes;
    uint16_t page_count;
    uint16_t reloc_count;
    uint16_t header_paras;
    uint16_t min_extra_paras;
    uint16_t max_extra_paras;
    uint16_t init_ss;
    uint16_t init_sp;
    uint16_t checksum;
    uint16_t init_ip;
    uint16_t init_cs;
    uint16_t reloc_table_offset;
    uint16_t overlay_number;

    // How many of the header's 28 bytes the file holds.
    size_t bytes_read;

    bool is_mz() const { return signature == mz_signature; }
    // Whether the file is long enough to hold the paragraph count at 8.
    bool holds_header_size() const { return bytes_read >= 10; }
    // The header's size in bytes: its paragraph count times 16.
    uint32_t header_size() const { return uint32_t{header_paras} * 16; }
};

// The fourteen words at the start of the file; each byte past the end (or
// that cannot be read) reads as FFh.
mz_header read_mz_header(const input_file& file);

}  // namespace frame
