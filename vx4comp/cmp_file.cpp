// The comparison's reader: each file through its own window.
#include "cmp_file.h"

namespace vx4comp {

uint8_t next_byte(cmp_file& f)
{
    // A position the window could not be brought to (the file came up short
    // of its length) has no byte either.
    if (!f.at_end && (f.pos >= f.length() || (!f.in_window() && !f.input.load(f.pos, f.length()))))
        f.at_end = true;
    if (f.at_end) {
        ++f.pos;
        return 0;
    }
    return f.input.held_byte(f.pos++);
}

}  // namespace vx4comp
