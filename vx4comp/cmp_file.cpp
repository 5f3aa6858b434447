// The comparison's reader: each file through its own 16383-byte window.
#include "cmp_file.h"

#include <algorithm>

namespace vx4comp {

namespace {

void load_window(cmp_file& f)
{
    uint32_t next = f.win_end;  // the next window follows on
    if (f.pos < f.win_start || uint64_t{f.win_end} + window_size < f.pos)
        next = f.pos - f.pos % window_block;
    // A window holds one byte less than a block, so the last position of a
    // block lies just past a full window that starts on it; the window that
    // follows on holds it.
    for (int load = 0; load < 2 && next < f.length; ++load) {
        const uint32_t want = std::min(window_size, f.length - next);
        const size_t got = f.read_at(uint64_t{f.hdr_size} + next, f.buf.get(), want);
        f.win_start = next;
        f.win_end = next + static_cast<uint32_t>(got);
        if (f.pos < f.win_end || got < want)
            return;
        next = f.win_end;
    }
}

}  // namespace

uint8_t next_byte(cmp_file& f)
{
    if (!f.in_window())
        load_window(f);
    // A position the window could not be brought to (the file came up short
    // of its length) has no byte either.
    if (f.pos >= f.length || !f.in_window())
        f.at_end = true;
    if (f.at_end) {
        ++f.pos;
        return 0;
    }
    const uint8_t byte = f.buf[f.pos - f.win_start];
    ++f.pos;
    return byte;
}

}  // namespace vx4comp
