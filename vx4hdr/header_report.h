// The header reporter's run: command line, output, input and the report.
#pragma once

#include <cstdint>

#include "frame/file_reader.h"
#include "frame/tool_context.h"
#include "frame/mz_header.h"

namespace vx4hdr {

extern const frame::tool_variant hdr_variant;

using frame::mz_header;

// A segment:offset pair as a linear address: the segment is signed, so
// FFF0:0100 is 0 and FFF0:0000 is -100h, as the real-mode arithmetic of
// the image wraps.
inline int32_t linear_address(uint16_t segment, uint16_t offset)
{
    return static_cast<int32_t>(static_cast<int16_t>(segment)) * 16 + offset;
}

// The relocation listing's job: where it writes, and the program it
// reads with its header.
struct reloc_listing_job {
    frame::tool_context& ctx;
    frame::file_reader& file;
    const mz_header& header;
    uint32_t header_size;
};

void list_relocations(const reloc_listing_job& job);

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4hdr
