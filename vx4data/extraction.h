// The data extractor's settings, as the command line and the command file
// leave them, and the two halves of the run: start-up and the listing.
#pragma once

#include <cstdint>
#include <string>

#include "frame/tool_context.h"
#include "frame/data_region.h"

namespace vx4data {

extern const frame::tool_variant data_variant;

using frame::label_kind;
using frame::label_list;
using frame::listing_mode;

// The walk's region, and what start-up needs besides.
struct extraction : frame::data_region {
    std::string input_name;   // the program, upper-cased
    std::string output_name;  // the report file by -O or -A; empty: none named
    std::string argname;    // command file named by -I, before ".ARG" goes on
    bool append_out = false;
    bool no_argfile = false;

    uint32_t header_size = 0;
    uint32_t region_end = 0;    // exclusive, relative to the data segment; 0: not given

};

// Start-up: input, options of both sources, output, region and labels.
void open_extraction(frame::tool_context& ctx, const frame::tool_args& args, extraction& job);

// The listing between the framing lines.
void list_region(frame::tool_context& ctx, extraction& job);

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4data
