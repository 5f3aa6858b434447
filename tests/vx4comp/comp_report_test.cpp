// The comparison report: difference rows and their sizes, the worked row,
// resynchronisation after inserted and dropped bytes, a failed one, the
// length messages, tab compression, and the origin and start rules.
#include <gtest/gtest.h>

#include "comp_fixtures.h"
#include "tests/support/named_case.h"

using comp_test::compare_report;
using comp_test::heading;
using test_support::visible;

namespace {

using namespace std::string_literals;

using comp_test::compare_row;
using CompReport = test_support::cli_table;

TEST_P(CompReport, ListsExactlyTheseRows) { test_support::expect_cli_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Rows, CompReport,
    ::testing::Values(
        compare_row("identical", "ABCDEFGH", "ABCDEFGH", {}, ""),
        // 41h against 43h at address 105h (position 5 and the origin 100h).
        compare_row("worked_row", "xxxxxA", "xxxxxC", {},
                    heading + "  105h    A   41h    43h    C     105h    2      02h\n"),
        // A size already listed gets no row, also when it comes from a
        // smaller byte in file 2; another size does, and so does a return.
        compare_row("same_size_listed_once", "AAAAAAAAAAAAAAAA", "AACAACAADAACAA?A", {},
                    heading +
                        "  102h    A   41h    43h    C     102h    2      02h\n"
                        "  108h    A   41h    44h    D     108h    3      03h\n"
                        "  10Bh    A   41h    43h    C     10Bh    2      02h\n"),
        // Four differing pairs, an equal pair, four more: no resynchronisation.
        compare_row("four_then_equal", "ABCDEFGHIJKLM", "abcdEfghiJKLM", {},
                    heading + "  100h    A   41h    61h    a     100h    32     20h\n"),
        compare_row("unprintable_bytes", "AB\x7F\x1F"s, "AB\x80\x00"s, {},
                    heading +
                        "  102h        7Fh    80h          102h    1      01h\n"
                        "  103h        1Fh    00h          103h    31     1Fh\n"),
        compare_row("address_beyond_five_digits", "ABCDEFGH", "ABCDEFGX", {"-HPFFFFF"},
                    heading + "100006h    H   48h    58h    X   100006h    16     10h\n")),
    test_support::case_name);

INSTANTIATE_TEST_SUITE_P(
    Resync, CompReport,
    ::testing::Values(
        // Three bytes inserted after C: the five differing pairs D/x to H/E,
        // then the three bytes of file 2 after that run, and I against I.
        compare_row("inserted_bytes", "ABCDEFGHIJK", "ABCxyzDEFGHIJK", {},
                    heading +
                        "  103h    D   44h    78h    x     103h    52     34h\n"
                        "  106h    G   47h    44h    D     106h    3      03h\n"
                        "                     46h    F     108h\n"
                        "                     47h    G     109h\n"
                        "                     48h    H     10Ah\n"
                        "\n"),
        // Bytes dropped from file 2: the second search finds them, and
        // file 1's bytes are skipped in the left-hand columns.
        compare_row("dropped_from_file2", "ABCxyzDEFGHIJK", "ABCDEFGHIJK", {},
                    heading +
                        "  103h    x   78h    44h    D     103h    52     34h\n"
                        "  106h    D   44h    47h    G     106h    3      03h\n"
                        "  108h    F   46h\n"
                        "  109h    G   47h\n"
                        "  10Ah    H   48h\n"
                        "\n"),
        compare_row("no_place_found", "ABCDEFGHIJ", "ABCvwxyzIJ", {},
                    heading + "  103h    D   44h    76h    v     103h    50     32h\n"
                              "Files are different.\n"),
        compare_row("no_place_found_file2_longer", "ABCDEFGHIJ", "ABCvwxyzIJK", {},
                    heading + "  103h    D   44h    76h    v     103h    50     32h\n"
                              "Files are different.\n"
                              "File1 shorter than File2\n"),
        // Differing from the first byte: no look-back, both buffers begin
        // at position 0.  The head Q 00 matches wherever Q 00 stands, what
        // follows the zero byte is not compared.
        compare_row("zero_byte_ends_the_head", "Q\0abcdefghijklmn"s, "12Q\0XYZdefghijklmn"s, {},
                    heading +
                        "  100h    Q   51h    31h    1     100h    32     20h\n"
                        "  101h        00h    32h    2     101h    50     32h\n"
                        "  102h    a   61h    51h    Q     102h    16     10h\n"
                        "  103h    b   62h    00h          103h    98     62h\n"
                        "  104h    c   63h    58h    X     104h    11     0Bh\n"
                        "                     59h    Y     105h\n"
                        "                     5Ah    Z     106h\n"
                        "\n")),
    test_support::case_name);

INSTANTIATE_TEST_SUITE_P(
    Lengths, CompReport,
    ::testing::Values(
        compare_row("file2_shorter", "ABCDEF", "ABC", {}, "File2 shorter than File1\n"),
        compare_row("file1_shorter", "ABC", "ABCDEF", {}, "File1 shorter than File2\n"),
        compare_row("file2_empty", "ABC", "", {}, "File2 shorter than File1\n"),
        compare_row("both_empty", "", "", {}, ""),
        // File 2 starts two bytes in and runs out first, but is not shorter.
        compare_row("file2_ahead_runs_out", "ABCDEFGH", "ZZABCDEF", {"-2102"}, ""),
        // Lengths are those of the files, not what is left after the starts.
        compare_row("file1_runs_out_but_is_longer", "XXXXABCD", "ABCDEF", {"-1104"}, "")),
    test_support::case_name);

// Differences at positions 2 (size 1) and 7 (size 2).
const std::string twelve_a = "AAXAAAAXAAAA";
const std::string twelve_b = "AAYAAAAZAAAA";

// A start location above the code origin has the origin taken off; one
// equal to it or below it is a position as it stands.
INSTANTIATE_TEST_SUITE_P(
    Starts, CompReport,
    ::testing::Values(
        compare_row("from_the_start", twelve_a, twelve_b, {},
                    heading + "  102h    X   58h    59h    Y     102h    1      01h\n"
                              "  107h    X   58h    5Ah    Z     107h    2      02h\n"),
        compare_row("above_default_origin", twelve_a, twelve_b, {"-1105", "-2105"},
                    heading + "  107h    X   58h    5Ah    Z     107h    2      02h\n"),
        compare_row("at_origin_kept", twelve_a, twelve_b, {"-HP4", "-14", "-24"},
                    heading + "    Bh    X   58h    5Ah    Z       Bh    2      02h\n"),
        compare_row("below_origin_kept", twelve_a, twelve_b, {"-HP4", "-13", "-23"},
                    heading + "    Bh    X   58h    5Ah    Z       Bh    2      02h\n"),
        compare_row("just_above_origin", twelve_a, twelve_b, {"-HP4", "-15", "-25"},
                    heading + "    6h    X   58h    59h    Y       6h    1      01h\n"
                              "    Bh    X   58h    5Ah    Z       Bh    2      02h\n"),
        compare_row("origin_zero_plain_positions", twelve_a, twelve_b, {"-hp0", "-13", "-23"},
                    heading + "    7h    X   58h    5Ah    Z       7h    2      02h\n"),
        // "%5lX" reads five digits: 00005, the 9 is not read.
        compare_row("five_digits_read", twelve_a, twelve_b, {"-1000059", "-2000059"},
                    heading + "  107h    X   58h    5Ah    Z     107h    2      02h\n"),
        compare_row("values_without_digits_ignored", twelve_a, twelve_b, {"-1XYZ", "-2", "-HPG"},
                    heading + "  102h    X   58h    59h    Y     102h    1      01h\n"
                              "  107h    X   58h    5Ah    Z     107h    2      02h\n"),
        compare_row("each_file_its_own_start", "ABCDEFGH", "xABCDEFGH", {"-2101"}, ""),
        // A start past the end: file 1 has nothing, file 2 is longer.
        compare_row("start_past_the_end", "ABCDEFGH", "ABCDEFGHI", {"-1200"}, "File1 shorter than File2\n")),
    test_support::case_name);

TEST(CompTabs, RowsAreCompressedAtTheTabSpacing)
{
    const test_support::file_map files{{"A.COM", "xxxxxA"}, {"B.COM", "xxxxxC"}};
    struct row {
        std::vector<std::string> options;
        std::string line;
    };
    const row rows[] = {
        {{}, "  105h\t  A   41h    43h    C\t  105h\t  2\t 02h\n"},
        {{"-T4"}, "  105h\t  A   41h\t 43h\tC\t  105h\t  2 \t 02h\n"},
        {{"-t1"}, "  105h    A   41h    43h    C     105h    2      02h\n"},
        // One character is read: -T12 is -T1, and -Tx leaves the spacing at 8.
        {{"-T12"}, "  105h    A   41h    43h    C     105h    2      02h\n"},
        {{"-Tx"}, "  105h\t  A   41h    43h    C\t  105h\t  2\t 02h\n"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args{"a.com", "b.com"};
        args.insert(args.end(), r.options.begin(), r.options.end());
        test_support::program_run run = test_support::run_program("vx4comp", args, files);
        const std::string tail = r.line;
        ASSERT_GE(run.out.size(), tail.size());
        EXPECT_EQ(visible(run.out.substr(run.out.size() - tail.size())), visible(tail));
    }
}

}  // namespace
