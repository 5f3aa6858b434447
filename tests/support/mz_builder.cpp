// MZ test files.
#include "mz_builder.h"

namespace test_support {

namespace {

// Lays out an MZ executable as one byte string: fourteen header words, relocation items, zero
// padding to the header size, then the load image. The chained put calls touch nothing but the
// image; sizes and counts are worked out when the bytes are asked for. Both store words through
// this helper, low byte first, growing the string with zeros.
void put16(std::string& out, size_t at, uint16_t w)
{
    if (out.size() < at + 2)
        out.resize(at + 2, '\0');
    out[at] = static_cast<char>(w & 0xFF);
    out[at + 1] = static_cast<char>(w >> 8);
}

}  // namespace

mz_file& mz_file::put_word(size_t offset, uint16_t word)
{
    put16(image, offset, word);
    return *this;
}

mz_file& mz_file::put_text(size_t offset, const std::string& text)
{
    if (image.size() < offset + text.size())
        image.resize(offset + text.size(), '\0');
    image.replace(offset, text.size(), text);
    return *this;
}

std::string mz_file::bytes() const
{
    const size_t header_size = size_t{header_paras} * 16;
    std::string out;
    const size_t total = header_size + image.size();
    // The second and third words follow from the total: 32 header bytes and a 5-byte image make
    // 37, stored as 37 and 1 page.
    const uint16_t words[14] = {
        0x5A4D,
        static_cast<uint16_t>(total % 512),
        static_cast<uint16_t>((total + 511) / 512),
        static_cast<uint16_t>(reloc_count >= 0 ? reloc_count : static_cast<int>(relocs.size())),
        header_paras,
        min_extra,
        max_extra,
        init_ss,
        init_sp,
        checksum,
        init_ip,
        init_cs,
        reloc_table_offset,
        overlay_number,
    };
    for (int i = 0; i < 14; ++i)
        put16(out, 2 * static_cast<size_t>(i), words[i]);
    for (size_t i = 0; i < relocs.size(); ++i) {
        put16(out, reloc_table_offset + 4 * i, relocs[i].second);
        put16(out, reloc_table_offset + 4 * i + 2, relocs[i].first);
    }
    if (out.size() < header_size)
        out.resize(header_size, '\0');
    out.resize(header_size);  // a table that overlaps the image is overwritten by it
    return out + image;
}

}  // namespace test_support
