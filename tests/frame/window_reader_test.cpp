// The read window's refill rules: following on, re-basing on a block after
// a jump, the block's last position, the caller's limit and the part's end.
#include <gtest/gtest.h>

#include <string>

#include "frame/window_reader.h"
#include "tests/support/scratch_dir.h"

namespace {

using frame::window_reader;

uint8_t file_byte(uint64_t offset) { return static_cast<uint8_t>(offset * 7 + offset / 251); }

// A file of 80 KiB whose bytes tell their offsets apart.
class WindowReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes(0x14000, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(file_byte(i));
        dir_.write("in.bin", bytes);
        ASSERT_TRUE(reader_.open((dir_.path() / "in.bin").string()));
        ASSERT_TRUE(reader_.allocate_window());
    }

    // The first position the window holds after bringing `pos` into it.
    uint32_t window_start_after(uint32_t pos)
    {
        EXPECT_TRUE(reader_.load(pos, reader_.length())) << std::hex << pos;
        return pos + reader_.held_from(pos) - window_reader::window_size;
    }

    test_support::scratch_dir dir_;
    window_reader reader_;
};

// A window of a size it is given, here as large as its block: the same
// rules at that size's edges.
TEST_F(WindowReader, GivenSizeFollowsOnOrReBasesOnItsBlock)
{
    window_reader reader(0x1000, 0x1000);
    ASSERT_TRUE(reader.open((dir_.path() / "in.bin").string()));
    ASSERT_TRUE(reader.allocate_window());
    reader.set_range(0x20, 0x13000);
    struct step {
        uint32_t pos;
        uint32_t window_start;
    } steps[] = {
        {0x0FFF, 0x0000},  // the first block's last position
        {0x1000, 0x1000},  // the next follows on
        {0x2FFF, 0x2000},  // within one window of the end: follows on
        {0x5123, 0x5000},  // far ahead: re-based on its block
        {0x0010, 0x0000},  // back: re-based too
    };
    for (const step& s : steps) {
        ASSERT_TRUE(reader.load(s.pos, reader.length())) << std::hex << s.pos;
        EXPECT_EQ(s.pos + reader.held_from(s.pos) - reader.size(), s.window_start) << std::hex << s.pos;
    }
    uint8_t byte = 0;
    ASSERT_TRUE(reader.byte_at(0x0FFF, reader.length(), byte));
    EXPECT_EQ(byte, file_byte(0x20 + 0x0FFF));
}

TEST_F(WindowReader, FollowsOnOrReBasesOnABlock)
{
    reader_.set_range(0x20, 0x13000);
    struct step {
        uint32_t pos;
        uint32_t window_start;
    } steps[] = {
        {0x0100, 0x0000},  // the first load starts at 0
        {0x3FFF, 0x3FFF},  // the next follows on where the last ended
        {0x7FFE, 0x7FFE},
        {0xFFFD, 0xC000},  // far ahead: re-based on its block
        {0x0010, 0x0000},    // back: re-based too
        {0xBFFF, 0xBFFF},    // a block's last position: a second load follows on
    };
    for (const step& s : steps)
        EXPECT_EQ(window_start_after(s.pos), s.window_start) << std::hex << s.pos;
    uint8_t byte = 0;
    ASSERT_TRUE(reader_.byte_at(0xC000, reader_.length(), byte));
    EXPECT_EQ(byte, file_byte(0x20 + 0xC000));
    const uint8_t* span = reader_.span(0xBFFF, 4);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span[3], file_byte(0x20 + 0xC002));
    EXPECT_EQ(reader_.span(0xBFFE, 2), nullptr);  // not all of it in the window
}

TEST_F(WindowReader, LoadsNothingAtOrPastTheLimitOrTheEnd)
{
    reader_.set_range(0x10, 0x5000);
    uint8_t byte = 0;
    ASSERT_TRUE(reader_.byte_at(0, 0x5000, byte));
    EXPECT_FALSE(reader_.byte_at(0x4000, 0x3FFF, byte));  // the load would start at the limit
    EXPECT_TRUE(reader_.holds(0));                        // and the window stays
    EXPECT_FALSE(reader_.byte_at(0x5000, 0x6000, byte));  // the part ends first
    ASSERT_TRUE(reader_.byte_at(0x4FFF, 0x6000, byte));
    EXPECT_EQ(byte, file_byte(0x10 + 0x4FFF));
    EXPECT_EQ(reader_.held_from(0x4FFF), 1u);  // the last load stopped at the end

    uint8_t bytes[16];
    EXPECT_EQ(reader_.read_range(0x4FF8, bytes, sizeof bytes), 8u);
    EXPECT_EQ(bytes[0], file_byte(0x10 + 0x4FF8));
    EXPECT_EQ(reader_.read_range(0x5000, bytes, sizeof bytes), 0u);
}

}  // namespace
