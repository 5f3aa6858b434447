// Bounded positional reads through a block cache.
#include "file_reader.h"

namespace frame {

bool file_reader::open(const std::string& path)
{
    if (!file_.open(path))
        return false;
    // A block cached from a file opened earlier would otherwise match by its position alone and
    // hand out that file's bytes.
    for (block& b : blocks_)
        b.start = -1;
    return true;
}

std::optional<uint8_t> file_reader::byte_at(int64_t pos)
{
    if (!file_.is_open() || pos < 0 || static_cast<uint64_t>(pos) >= file_.size())
        return std::nullopt;
    const int64_t start = pos - pos % block_size;
    // Position 70000 lies in block 17, which starts at 69632 and shares slot 1 with block 1;
    // `start` tells which of them the slot holds.
    block& b = blocks_[static_cast<size_t>(pos / block_size) % block_count];
    if (b.start != start) {
        const size_t n = file_.read_at(static_cast<uint64_t>(start), b.bytes.data(), block_size);
        if (n == 0) {
            b.start = -1;
            return std::nullopt;
        }
        b.start = start;
        b.length = static_cast<int64_t>(n);
    }
    // Past `length`, a block cut short holds only leftovers of the slot's earlier use.
    if (pos - start >= b.length)
        return std::nullopt;
    return b.bytes[static_cast<size_t>(pos - start)];
}

uint16_t file_reader::word_at(int64_t pos)
{
    uint16_t low = byte_at(pos).value_or(0xFF);
    // At INT64_MAX, `pos + 1` would overflow.
    uint16_t high = pos < INT64_MAX ? byte_at(pos + 1).value_or(0xFF) : 0xFF;
    return static_cast<uint16_t>(low | (high << 8));
}

}  // namespace frame
