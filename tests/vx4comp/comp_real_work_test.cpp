// Real programs against rebuilt copies: an identical copy, copies with 1 to
// 20 bytes inserted or dropped at a known place, and a copy in which the
// data addresses are shifted by a constant.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "comp_fixtures.h"
#include "frame/text_format.h"
#include "frame/tool_context.h"
#include "tests/support/named_case.h"
#include "tests/support/file_bytes.h"

using test_support::lines_of;

using comp_test::compare_report;
using comp_test::heading;
using test_support::visible;

namespace {

std::string sample(const std::string& name)
{
    return test_support::read_file(std::string(VX_SAMPLES_DIR) + "/" + name);
}

TEST(CompRealWork, IdenticalCopyHasNoRows)
{
    for (const char* name : {"greet.exe", "greet.com"}) {
        const std::string program = sample(name);
        ASSERT_GT(program.size(), 100u) << name;
        EXPECT_EQ(compare_report(program, program), "") << name;
    }
}

struct change_case : test_support::named_case {
    const char* sample;
    size_t place;      // file offset of the change
    uint32_t address;  // the address of that offset in the report
    bool insert;       // bytes inserted in file 2, else dropped from it
};

using CompRebuiltCopy = test_support::case_table<change_case>;

// The rows begin at the place of the change; after the five differing
// pairs come k rows for the k bytes that the longer file holds in excess:
// its bytes from the end of that run on, at their addresses; then the
// empty line, and nothing differs after them.
TEST_P(CompRebuiltCopy, ListsTheExtraBytesOnceAndNothingAfter)
{
    const change_case& c = GetParam();
    const std::string program = sample(c.sample);
    ASSERT_LT(c.place + 30, program.size());
    for (size_t k = 1; k <= 20; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        std::string copy = program;
        if (c.insert)
            copy.insert(c.place, std::string(k, '\xCC'));
        else
            copy.erase(c.place, k);
        const std::string longer = c.insert ? copy : program;
        std::vector<std::string> lines = lines_of(compare_report(program, copy));
        ASSERT_GE(lines.size(), 2 + 1 + k + 1);
        EXPECT_EQ(lines[0] + "\n" + lines[1] + "\n", heading);
        EXPECT_EQ(lines[2].substr(0, 6), frame::format("%5Xh", c.address));
        EXPECT_EQ(lines.back(), "");
        std::string skipped, expected;
        for (size_t i = 0; i < k; ++i) {
            skipped += lines[lines.size() - 1 - k + i] + "\n";
            const size_t at = c.place + 5 + i;
            const unsigned char b = static_cast<unsigned char>(longer[at]);
            const char ch = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : ' ';
            const std::string address = frame::format("%5Xh", static_cast<uint32_t>(c.address + 5 + i));
            expected += c.insert ? frame::format("                     %02Xh    %c   %s\n", b, ch, address.c_str())
                                 : frame::format("%s    %c   %02Xh\n", address.c_str(), ch, b);
        }
        EXPECT_EQ(visible(skipped), visible(expected));
        // Everything before them is a difference row.
        for (size_t i = 2; i < lines.size() - 1 - k; ++i)
            EXPECT_EQ(lines[i].size(), 52u) << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CompRebuiltCopy,
    ::testing::Values(
        // In the first message of the EXE image (origin 0, the header of 30h
        // bytes skipped), and at the exit call of the COM program (origin
        // 100h).  Places where a zero byte ends a head early, or the bytes
        // repeat within reach, resynchronise elsewhere by the matching rule.
        change_case{"exe_inserted", "greet.exe", 0x8D, 0x5D, true},
        change_case{"exe_dropped", "greet.exe", 0x8D, 0x5D, false},
        change_case{"com_inserted", "greet.com", 0x10, 0x110, true},
        change_case{"com_dropped", "greet.com", 0x10, 0x110, false}),
    test_support::case_name);

// The data moved up by two bytes: each of the four data addresses in the
// code grows by 2, and one row tells it.
TEST(CompRealWork, AddressesShiftedByAConstantGiveOneRow)
{
    const std::string program = sample("greet.exe");
    std::string rebuilt = program;
    for (size_t image_offset : {size_t{0x0B}, size_t{0x17}, size_t{0x23}, size_t{0x2C}})
        rebuilt[0x30 + image_offset] = static_cast<char>(rebuilt[0x30 + image_offset] + 2);
    EXPECT_EQ(visible(compare_report(program, rebuilt)),
              visible(heading + "    Bh        00h    02h            Bh    2      02h\n"));
}

}  // namespace
