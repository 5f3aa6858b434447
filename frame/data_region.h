// What the data-listing walk lists: a region of a program's image, its
// label list and the form its items take.  The data extractor fills one
// from its options; the program listing makes one for its data stretches.
#pragma once

#include <cstdint>
#include <map>

#include "window_reader.h"

namespace frame {

// Label kinds: each is the letter of the data extractor's option that gives
// such a label, which is also the first letter of its name; `end` marks
// the region's end.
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

struct data_region {
    listing_mode data_mode = listing_mode::mixed;
    bool no_dups = false;
    bool data_filter = false;

    uint32_t code_origin = 0;
    uint32_t data_seg = 0;
    uint32_t base_seg = 0;
    uint32_t region_start = 0;  // an image location
    uint32_t image_size = 0;

    label_list labels;
    window_reader input;  // the image

    uint32_t segment_base() const { return data_seg * 16; }
};

}  // namespace frame
