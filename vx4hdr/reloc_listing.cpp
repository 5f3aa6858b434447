// The sorted relocation table beside the map of the program's segments.
#include <array>
#include <bit>
#include <string_view>
#include <vector>

#include "frame/line_builder.h"
#include "frame/line_writer.h"
#include "header_report.h"

namespace vx4hdr {

namespace {

struct reloc_entry {
    uint16_t offset;
    uint16_t segment;
    uint16_t contents;
};

// An entry read as one signed 32-bit number, segment in the high half: the
// segment orders first as a signed value, then the offset unsigned.
int32_t sort_key(const reloc_entry& e)
{
    return static_cast<int32_t>(static_cast<uint32_t>(e.segment) << 16 | e.offset);
}

// Sorts the entries by sort_key: a stable radix sort, a byte of the key a
// pass, the lowest first.  On the largest tables a comparison sort took a
// third of the run.
void sort_by_key(std::vector<reloc_entry>& table)
{
    // The key as unsigned, its sign bit flipped, orders as the signed key.
    auto ordered_key = [](const reloc_entry& e) { return static_cast<uint32_t>(sort_key(e)) ^ 0x80000000u; };
    std::vector<reloc_entry> other(table.size());
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<size_t, 257> starts{};
        for (const reloc_entry& e : table)
            ++starts[(ordered_key(e) >> shift & 0xFF) + 1];
        for (size_t d = 1; d < starts.size(); ++d)
            starts[d] += starts[d - 1];
        for (const reloc_entry& e : table)
            other[starts[ordered_key(e) >> shift & 0xFF]++] = e;
        table.swap(other);
    }
}

// The segments of the map, ascending and each once: one bit per value.
class segment_set {
public:
    void insert(uint16_t value) { words_[value >> 6] |= uint64_t{1} << (value & 63); }

    // The least member not below `from`, or `end` when there is none.
    static constexpr uint32_t end = 0x10000;
    uint32_t next(uint32_t from) const
    {
        for (uint32_t w = from >> 6; w < words_.size(); ++w) {
            uint64_t bits = words_[w];
            if (w == from >> 6)
                bits &= ~uint64_t{0} << (from & 63);
            if (bits != 0)
                return w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
        }
        return end;
    }

private:
    std::array<uint64_t, 0x10000 / 64> words_{};
};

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

int64_t image_position(const reloc_listing_job& job, const reloc_entry& e)
{
    return int64_t{job.header_size} + linear_address(e.segment, e.offset);
}

std::vector<reloc_entry> read_table(const reloc_listing_job& job)
{
    std::vector<reloc_entry> table(job.header.reloc_count);
    for (size_t i = 0; i < table.size(); ++i) {
        const int64_t at = int64_t{job.header.reloc_table_offset} + 4 * static_cast<int64_t>(i);
        table[i].offset = job.file.word_at(at);
        table[i].segment = job.file.word_at(at + 2);
    }
    return table;
}

// Each entry's contents word.  The entries are visited block by block in
// the file's order, so the cache reads each block once however the entries
// lie.  A position outside the file (before its start too) has no bytes:
// the word reads as FFFFh there.
void read_contents(const reloc_listing_job& job, std::vector<reloc_entry>& table)
{
    const int64_t size = static_cast<int64_t>(job.file.size());
    // Bucket 0 holds the positions outside the file, bucket b + 1 block b.
    auto bucket_of = [&](const reloc_entry& e) {
        const int64_t pos = image_position(job, e);
        return pos < 0 || pos >= size ? size_t{0} : static_cast<size_t>(pos / frame::file_reader::block_size) + 1;
    };
    std::vector<uint32_t> starts;
    for (const reloc_entry& e : table) {
        const size_t b = bucket_of(e);
        if (b + 2 > starts.size())
            starts.resize(b + 2);
        ++starts[b + 1];
    }
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<uint32_t> order(table.size());
    for (size_t i = 0; i < table.size(); ++i)
        order[starts[bucket_of(table[i])]++] = static_cast<uint32_t>(i);
    for (uint32_t i : order)
        table[i].contents = job.file.word_at(image_position(job, table[i]));
}

}  // namespace

void list_relocations(const reloc_listing_job& job)
{
    frame::tool_context& ctx = job.ctx;
    const mz_header& h = job.header;

    std::vector<reloc_entry> reloc_table = read_table(job);
    read_contents(job, reloc_table);
    segment_set segments;
    segments.insert(h.init_cs);
    for (const reloc_entry& e : reloc_table) {
        segments.insert(e.segment);
        segments.insert(e.contents);
    }
    sort_by_key(reloc_table);

    frame::put_line(ctx, "\n\t\t\t      Locations\t\t Contents   Segments");
    frame::put_line(ctx, "\nRelocation Addresses:");
    // A row past the last item is blank up to the segment column.
    constexpr std::string_view blank_row = "\n\t\t\t                                ";
    frame::line_text line;
    const frame::line_rules rules = frame::report_rules(ctx);
    uint32_t next_segment = segments.next(0);
    for (size_t r = 0; r <= reloc_table.size() || next_segment != segment_set::end; ++r) {
        if (r < reloc_table.size()) {
            const reloc_entry& e = reloc_table[r];
            const uint32_t address = static_cast<uint32_t>(linear_address(e.segment, e.offset));
            // "\n\t\t\t%-4zu: %04X:%04X - %05Xh", then " : %04Xh"
            frame::put_line(ctx, line.start(rules).text("\n\t\t\t").dec_left(r + 1, 4).text(": ").hex(e.segment, 4)
                                     .text(":").hex(e.offset, 4).text(" - ").hex(address, 5).text("h"));
            frame::put_line(ctx, line.start(rules).text(" : ").hex(e.contents, 4).text("h"));
        } else {
            frame::put_line(ctx, blank_row);
        }
        if (next_segment != segment_set::end) {
            const uint16_t segment = static_cast<uint16_t>(next_segment);
            next_segment = segments.next(next_segment + 1);
            // "     %04X0h"
            frame::put_line(ctx, line.start(rules).text("     ").hex(segment, 4).text("0h"));
            if (segment != h.init_cs &&
                looks_like_data(job.file, int64_t{job.header_size} + int64_t{segment} * 16))
                frame::put_line(ctx, " - DATA");
        }
    }
}

}  // namespace vx4hdr
