// The header reporter's run: command line, output, input and the report.
#pragma once

#include <cstdint>

#include "frame/file_reader.h"
#include "frame/tool_context.h"
#include "mz_header.h"

namespace vx4hdr {

extern const frame::tool_variant hdr_variant;

// What the relocation listing needs of the run.
struct hdr_run {
    frame::tool_context& ctx;
    frame::file_reader& file;
    const mz_header& header;
    uint32_t header_size;
};

void list_relocations(const hdr_run& run);

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4hdr
