// Files larger than the 16383-byte read window: differences and a
// resynchronisation across window edges, and start positions at the edge
// of a window, re-based or not.  Every byte compared is the file's own.
#include <gtest/gtest.h>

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

// Four differences of distinct sizes, at the last position of the first,
// second and third 16384-byte blocks and past FFFFh.
std::string with_changes(const std::string& s)
{
    std::string t = s;
    const size_t places[] = {0x3FFF, 0x7FFF, 0xBFFF, 0x10005};
    for (size_t i = 0; i < 4; ++i)
        t[places[i]] = static_cast<char>(static_cast<unsigned char>(t[places[i]]) ^ (1u << i));
    return t;
}

struct start_case : test_support::named_case {
    std::vector<std::string> options;
    std::string rows;
};

using CompWindowStart = test_support::case_table<start_case>;

TEST_P(CompWindowStart, FirstByteComparedIsTheByteAtTheStart)
{
    const start_case& c = GetParam();
    const std::string file1 = pattern(70000);
    std::vector<std::string> options{"-HP0"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(visible(compare_report(file1, with_changes(file1), options)), visible(heading + c.rows));
}

const std::string row_3fff = " 3FFFh        90h    91h         3FFFh    1      01h\n";
const std::string row_7fff = " 7FFFh    P   50h    52h    R    7FFFh    2      02h\n";
const std::string row_bfff = " BFFFh        10h    14h         BFFFh    4      04h\n";
const std::string row_10005 = "10005h        B9h    B1h        10005h    8      08h\n";

INSTANTIATE_TEST_SUITE_P(
    Starts, CompWindowStart,
    ::testing::Values(
        start_case{"from_zero", {}, row_3fff + row_7fff + row_bfff + row_10005},
        // 3FFFh lies just past the first window, which holds 0 to 3FFEh.
        start_case{"at_the_first_window_edge", {"-13FFF", "-23FFF"}, row_3fff + row_7fff + row_bfff + row_10005},
        // A re-based window starts at 4000h and ends before 7FFFh.
        start_case{"at_a_rebased_window_edge", {"-17FFF", "-27FFF"}, row_7fff + row_bfff + row_10005},
        start_case{"inside_a_rebased_window", {"-14005", "-24005"}, row_7fff + row_bfff + row_10005},
        start_case{"one_file_rebased", {"-1BFFF", "-2BFFF"}, row_bfff + row_10005}),
    test_support::case_name);

}  // namespace
