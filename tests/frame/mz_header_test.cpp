// The MZ header reader on files of every length around the header's words:
// bytes past the end read as FFh, and the count read tells a short file.
#include <gtest/gtest.h>

#include <string>

#include "frame/mz_header.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes the given bytes to a scratch file, opens it and returns what read_mz_header makes of it,
// so the reader meets real ends of file. One test steps through lengths around the signature and
// the size word. The other gives each word its own value, so that a swapped byte or a shifted
// field shows.
frame::mz_header header_of(const std::string& bytes)
{
    test_support::scratch_dir dir;
    dir.write("p.exe", bytes);
    frame::input_file file;
    EXPECT_TRUE(file.open((dir.path() / "p.exe").string()));
    return frame::read_mz_header(file);
}

TEST(MzHeader, ShortFilesReadFFhPastTheirEnd)
{
    struct mz_case {
        const char* name;
        std::string bytes;
        bool is_mz;
        size_t bytes_read;
        bool holds_size;
        uint32_t header_size;
    } cases[] = {
        {"empty", "", false, 0, false, 0xFFFF0},
        {"one byte", "M", false, 1, false, 0xFFFF0},
        {"reversed", std::string("ZM\0\0\0\0\0\0\2\0", 10), false, 10, true, 0x20},
        {"signature only", "MZ", true, 2, false, 0xFFFF0},
        {"size word cut", std::string("MZ\0\0\0\0\0\0\2", 9), true, 9, false, 0xFF020},
        {"size word whole", std::string("MZ\0\0\0\0\0\0\2\0", 10), true, 10, true, 0x20},
    };
    for (const mz_case& c : cases) {
        const frame::mz_header h = header_of(c.bytes);
        EXPECT_EQ(h.is_mz(), c.is_mz) << c.name;
        EXPECT_EQ(h.bytes_read, c.bytes_read) << c.name;
        EXPECT_EQ(h.holds_header_size(), c.holds_size) << c.name;
        // The size is a count of 16-byte paragraphs. In "size word cut" the low byte is 02 and the
        // absent high byte reads as FF, so 0xFF02 * 16 = 0xFF020.
        EXPECT_EQ(h.header_size(), c.header_size) << c.name;
        EXPECT_EQ(h.overlay_number, 0xFFFF) << c.name;
    }
}

TEST(MzHeader, FourteenLittleEndianWordsInOrder)
{
    std::string bytes;
    for (int i = 0; i < 14; ++i) {
        // Word i gets low byte i + 1 and high byte 0x80 + i, so word 4, the header size, reads
        // 0x8405.
        bytes += static_cast<char>(i + 1);
        bytes += static_cast<char>(0x80 + i);
    }
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes += "more bytes after the header";
    const frame::mz_header h = header_of(bytes);
    EXPECT_TRUE(h.is_mz());
    EXPECT_EQ(h.bytes_read, 28u);
    EXPECT_EQ(h.last_page_bytes, 0x8102);
    EXPECT_EQ(h.header_paras, 0x8405);
    EXPECT_EQ(h.init_ss, 0x8708);
    EXPECT_EQ(h.init_cs, 0x8B0C);
    EXPECT_EQ(h.overlay_number, 0x8D0E);
}

}  // namespace
