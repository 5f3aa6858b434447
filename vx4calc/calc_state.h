// The calculator's registers, modes and command line, kept for the whole dialogue.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx4calc {

// How the result line shows the value: plainly, as segment:offset, or as
// the linear address of the two.
enum class seg_form { none, segment_offset, linear };

// A `segment` with every bit set means: take the segment from the next value.
constexpr uint32_t segment_from_next = 0xFFFFFFFFu;

struct calc_state {
    uint32_t value = 0;
    uint32_t previous = 0;
    uint32_t segment = 0;
    int display_base = 10;
    char base_letter = 'd';
    bool short_mode = false;
    bool rpn_mode = false;
    seg_form seg_display = seg_form::none;

    void set_base(int base)
    {
        display_base = base;
        base_letter = base == 16 ? 'h' : base == 2 ? 'b' : 'd';
    }
};

// The command line being processed and the read position in it.  It starts
// as "0" so that the first pass shows the result line of 0 before any prompt.
struct entry_line {
    static constexpr std::size_t capacity = 24;
    char text[capacity + 1] = "0";
    std::size_t pos = 0;
};

}  // namespace vx4calc
