// One input of the comparison: its compared part behind a read window, and
// the position that next_byte walks through it.
#pragma once

#include <cstdint>

#include "frame/window_reader.h"

namespace vx4comp {

// Bytes of one read: large enough that identical files cost one read and
// one memcmp per block of each.
inline constexpr uint32_t read_block = 0x40000;

struct cmp_file {
    // The compared part, past the header bytes left out and `length` long,
    // read a block at a time, the blocks starting on multiples of read_block.
    frame::window_reader input{read_block, read_block};
    uint32_t pos = 0;  // next position to compare
    bool at_end = false;

    uint32_t length() const { return input.length(); }
    bool in_window() const { return input.holds(pos); }
};

// The byte at the file's `pos`; `pos` advances by one.  At or past the end
// `at_end` is set and the value means nothing.
uint8_t next_byte(cmp_file& file);

}  // namespace vx4comp
