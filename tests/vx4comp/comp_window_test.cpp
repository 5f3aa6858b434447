// Files larger than a read window (16,383 bytes once, 256 KiB blocks now):
// differences and a resynchronisation across window and block edges, and
// start positions at the edge of a block, re-based or not.  Every byte
// compared is the file's own.
#include <gtest/gtest.h>

#include <array>

#include "cmp_file.h"
#include "comp_fixtures.h"
#include "tests/support/named_case.h"

using comp_test::compare_report;
using comp_test::heading;
using test_support::visible;

namespace {

// Bytes in which no stretch repeats nearby and a copy shifted by 1 to 20
// bytes differs at every position.
std::string pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 37 + (i >> 8) * 11) & 0xFF);
    return s;
}

// Three bytes inserted in file 2 just before the first window edge (16383),
// and two bytes dropped from it just before file 1's second edge (32766).
TEST(CompWindows, ResynchronisesAcrossWindowEdges)
{
    const std::string file1 = pattern(40000);
    std::string file2 = file1;
    file2.erase(32764, 2);
    file2.insert(16380, "\xF0\xF1\xF2");
    // The differing run ends past the edge, the look-ahead reaches across it and
    // the skipped bytes of file 2 come from its second window.
    const std::string rows =
        " 3FFCh    !   21h    F0h         3FFCh    207    CFh\n"
        " 3FFDh    F   46h    F1h         3FFDh    171    ABh\n"
        " 3FFEh    k   6Bh    F2h         3FFEh    135    87h\n"
        " 3FFFh        90h    21h    !    3FFFh    111    6Fh\n"
        " 4000h        C0h    46h    F    4000h    122    7Ah\n"
        "                     6Bh    k    4001h\n"
        "                     90h         4002h\n"
        "                     C0h         4003h\n"
        "\n"
        " 7FFCh        E1h    2Bh    +    7FFFh    182    B6h\n"
        " 7FFDh        06h    50h    P    8000h    74     4Ah\n"
        " 7FFEh    +   2Bh    80h         8001h    85     55h\n"
        " 8000h        80h    CAh         8003h    74     4Ah\n"
        " 8001h        A5h\n"
        " 8002h        CAh\n"
        "\n";
    EXPECT_EQ(visible(compare_report(file1, file2, {"-HP0"})), visible(heading + rows));
}

// Four differences of distinct sizes (1, 2, 4 and 8) at `places`.
std::string with_changes(const std::string& s, const std::array<size_t, 4>& places)
{
    std::string t = s;
    for (size_t i = 0; i < 4; ++i)
        t[places[i]] = static_cast<char>(static_cast<unsigned char>(t[places[i]]) ^ (1u << i));
    return t;
}

// The comparison of `file1` with `file2` from the start that `options`
// give, origin 0: the difference rows `rows`.
test_support::cli_case start_row(const char* name, const std::string& file1, const std::string& file2,
                                 std::vector<std::string> options, const std::string& rows)
{
    options.insert(options.begin(), "-HP0");
    return comp_test::compare_row(name, file1, file2, options, heading + rows);
}

// The comparison reads each file a 256 KiB block at a time.
static_assert(vx4comp::read_block == 0x40000, "the edges below lie at 256 KiB blocks");

TEST(CompBlocks, ResynchronisesAcrossBlockEdges)
{
    const std::string file1 = pattern(0x90000);
    std::string file2 = file1;
    file2.erase(0x7FFFC, 2);
    file2.insert(0x3FFFC, "\xF0\xF1\xF2");
    // The skipped bytes of file 2 come from its second block; after the
    // drop, file 2's rows cross its edge at 80000h and file 1's skipped
    // bytes lie past its own.
    const std::string rows =
        "3FFFCh    a   61h    F0h        3FFFCh    143    8Fh\n"
        "3FFFDh        86h    F1h        3FFFDh    107    6Bh\n"
        "3FFFEh        ABh    F2h        3FFFEh    71     47h\n"
        "3FFFFh        D0h    61h    a   3FFFFh    111    6Fh\n"
        "40000h        00h    86h        40000h    134    86h\n"
        "                     ABh        40001h\n"
        "                     D0h        40002h\n"
        "                     00h        40003h\n"
        "\n"
        "7FFFCh    a   61h    ABh        7FFFFh    74     4Ah\n"
        "7FFFEh        ABh    00h        80001h    171    ABh\n"
        "80000h        00h    4Ah    J   80003h    74     4Ah\n"
        "80001h    %   25h\n"
        "80002h    J   4Ah\n"
        "\n";
    EXPECT_EQ(visible(compare_report(file1, file2, {"-HP0"})), visible(heading + rows));
}

// 110000h bytes, changed at the last position of the first, second and
// third blocks and past FFFFFh.
const std::string block_file1 = pattern(0x110000);
const std::string block_file2 = with_changes(block_file1, {0x3FFFF, 0x7FFFF, 0xBFFFF, 0x100005});

test_support::cli_case block_start(const char* name, std::vector<std::string> options, const std::string& rows)
{
    return start_row(name, block_file1, block_file2, std::move(options), rows);
}

using CompBlockStart = test_support::cli_table;

TEST_P(CompBlockStart, FirstByteComparedIsTheByteAtTheStart) { test_support::expect_cli_case(GetParam()); }

const std::string row_3ffff = "3FFFFh        D0h    D1h        3FFFFh    1      01h\n";
const std::string row_7ffff = "7FFFFh        D0h    D2h        7FFFFh    2      02h\n";
const std::string row_bffff = "BFFFFh        D0h    D4h        BFFFFh    4      04h\n";
const std::string row_100005 = "100005h        B9h    B1h        100005h    8      08h\n";

INSTANTIATE_TEST_SUITE_P(
    Starts, CompBlockStart,
    ::testing::Values(
        block_start("from_zero", {}, row_3ffff + row_7ffff + row_bffff + row_100005),
        // 3FFFFh is the last position of the first block.
        block_start("at_the_first_block_edge", {"-13FFFF", "-23FFFF"}, row_3ffff + row_7ffff + row_bffff + row_100005),
        block_start("past_the_first_block", {"-140000", "-240000"}, row_7ffff + row_bffff + row_100005),
        // A re-based window starts at 40000h and holds 7FFFFh last.
        block_start("at_a_rebased_block_edge", {"-17FFFF", "-27FFFF"}, row_7ffff + row_bffff + row_100005),
        block_start("inside_a_rebased_block", {"-140005", "-240005"}, row_7ffff + row_bffff + row_100005),
        block_start("in_the_third_block", {"-1BFFFF", "-2BFFFF"}, row_bffff + row_100005)),
    test_support::case_name);

}  // namespace
