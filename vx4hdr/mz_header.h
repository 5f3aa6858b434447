// The formatted part of an MZ executable's header, and the segment rule.
#pragma once

#include <cstdint>

#include "frame/file_reader.h"

namespace vx4hdr {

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
};

// The fourteen words at the start of the file; missing bytes read as FFh.
mz_header read_mz_header(frame::file_reader& file);

// A segment:offset pair as a linear address: the segment is signed, so
// FFF0:0100 is 0 and FFF0:0000 is -100h, as the real-mode arithmetic of
// the image wraps.
inline int32_t linear_address(uint16_t segment, uint16_t offset)
{
    return static_cast<int32_t>(static_cast<int16_t>(segment)) * 16 + offset;
}

}  // namespace vx4hdr
