// The data extractor's settings, as the command line and the command file
// leave them, and the two halves of the run: start-up and the listing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "frame/tool_context.h"
#include "frame/window_reader.h"

namespace vx4data {

extern const frame::tool_variant data_variant;

// Label kinds: each is the letter of the option that gives such a label,
// which is also the first letter of its name; `end` marks the region's end.
enum class label_kind : char {
    word = 'W',    // -W: a DW
    byte = 'X',    // -X: a DB
    offset = 'Y',  // -Y: a DW OFFSET
    end = 'E',
};

// Locations relative to the data segment with the code origin taken off,
// in ascending unsigned order, one entry per location: the label list.
using label_list = std::map<uint32_t, label_kind>;

// What -A1 to -A4 make of every item; `mixed` is the listing without -A.
enum class listing_mode : int16_t {
    mixed = 0,
    all_bytes = 1,       // every item a DB
    all_words = 2,       // every item a DW
    no_word_tables = 3,  // no word tables found
    all_offsets = 4,     // every item a DW OFFSET
};

struct extraction {
    std::string input_name;   // the program, upper-cased
    std::string output_name;  // the report file by -O or -A; empty: none named
    std::string argname;    // command file named by -I, before ".ARG" goes on
    bool append_out = false;
    listing_mode data_mode = listing_mode::mixed;
    bool no_dups = false;
    bool data_filter = false;
    bool no_argfile = false;

    uint32_t header_size = 0;
    uint32_t code_origin = 0;
    uint32_t data_seg = 0;
    uint32_t base_seg = 0;
    uint32_t region_start = 0;  // an image location once start-up is over
    uint32_t region_end = 0;    // exclusive, relative to the data segment; 0: not given
    uint32_t image_size = 0;

    label_list labels;
    frame::window_reader input;  // the image, once start-up is over

    uint32_t segment_base() const { return data_seg * 16; }
};

// Start-up: input, options of both sources, output, region and labels.
void open_extraction(frame::tool_context& ctx, const frame::tool_args& args, extraction& job);

// The listing between the framing lines.
void list_region(frame::tool_context& ctx, extraction& job);

int run(const frame::tool_args& args, frame::tool_streams& io);

}  // namespace vx4data
