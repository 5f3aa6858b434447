// The sorted relocation table beside the map of the program's segments.
#include <algorithm>
#include <set>
#include <vector>

#include "frame/line_writer.h"
#include "frame/text_format.h"
#include "header_report.h"

namespace vx4hdr {

using frame::format;

namespace {

struct reloc_entry {
    uint16_t offset;
    uint16_t segment;
};

// An entry read as one signed 32-bit number, segment in the high half: the
// segment orders first as a signed value, then the offset unsigned.
int32_t sort_key(const reloc_entry& e)
{
    return static_cast<int32_t>(static_cast<uint32_t>(e.segment) << 16 | e.offset);
}

bool compare_relocs(const reloc_entry& a, const reloc_entry& b) { return sort_key(a) < sort_key(b); }

bool is_text_byte(uint8_t b) { return b == 0x00 || b == 0x07 || (b >= 0x09 && b <= 0x0D) || (b >= 0x20 && b <= 0x7E); }

// True when the nine bytes from `pos` are all there and all text.
bool looks_like_data(frame::file_reader& file, int64_t pos)
{
    for (int i = 0; i < 9; ++i) {
        std::optional<uint8_t> b = file.byte_at(pos + i);
        if (!b || !is_text_byte(*b))
            return false;
    }
    return true;
}

int64_t image_position(const hdr_run& run, const reloc_entry& e)
{
    return int64_t{run.header_size} + linear_address(e.segment, e.offset);
}

// The contents word; a position before the start of the file has no bytes,
// so it reads like one past the end.
uint16_t contents_at(const hdr_run& run, const reloc_entry& e)
{
    return run.file.word_at(image_position(run, e));
}

}  // namespace

void list_relocations(const hdr_run& run)
{
    frame::tool_context& ctx = run.ctx;
    const mz_header& h = run.header;

    // A std::set keeps the segments ascending and unique, as the map needs.
    std::set<uint16_t> seg_list{h.init_cs};
    std::vector<reloc_entry> reloc_table(h.reloc_count);
    for (size_t i = 0; i < reloc_table.size(); ++i) {
        const int64_t at = int64_t{h.reloc_table_offset} + 4 * static_cast<int64_t>(i);
        reloc_entry& e = reloc_table[i];
        e.offset = run.file.word_at(at);
        e.segment = run.file.word_at(at + 2);
        seg_list.insert(e.segment);
        seg_list.insert(contents_at(run, e));
    }
    std::sort(reloc_table.begin(), reloc_table.end(), compare_relocs);

    frame::put_line(ctx, "\n\t\t\t      Locations\t\t Contents   Segments");
    frame::put_line(ctx, "\nRelocation Addresses:");
    auto node = seg_list.begin();
    for (size_t r = 0; r <= reloc_table.size() || node != seg_list.end(); ++r) {
        if (r < reloc_table.size()) {
            const reloc_entry& e = reloc_table[r];
            frame::put_line(ctx, format("\n\t\t\t%-4zu: %04X:%04X - %05Xh", r + 1, e.segment, e.offset,
                             static_cast<uint32_t>(linear_address(e.segment, e.offset))));
            frame::put_line(ctx, format(" : %04Xh", contents_at(run, e)));
        } else {
            frame::put_line(ctx, "\n\t\t\t" + std::string(32, ' '));
        }
        if (node != seg_list.end()) {
            const uint16_t value = *node++;
            frame::put_line(ctx, format("     %04X0h", value));
            if (value != h.init_cs &&
                looks_like_data(run.file, int64_t{run.header_size} + int64_t{value} * 16))
                frame::put_line(ctx, " - DATA");
        }
    }
}

}  // namespace vx4hdr
