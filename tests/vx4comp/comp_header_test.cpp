// MZ executables: headers skipped or compared with -E, the code origin
// they imply, and damaged headers that leave nothing to compare.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "comp_driver.h"
#include "comp_fixtures.h"
#include "tests/support/mz_builder.h"
#include "tests/support/named_case.h"
#include "tests/support/scratch_dir.h"

using comp_test::compare_report;
using comp_test::heading;
using test_support::visible;

namespace {

std::string exe(uint16_t header_paras, const std::string& image, uint16_t checksum = 0)
{
    test_support::mz_file f;
    f.header_paras = header_paras;
    f.checksum = checksum;
    f.image = image;
    return f.bytes();
}

const std::string image = "CODE-and-DATA of the program";
std::string changed(std::string s, size_t at, char c)
{
    s[at] = c;
    return s;
}
// Differs from `image` at position 5 ('a' to 'b', size 1).
const std::string image_b = changed(image, 5, 'b');

using comp_test::compare_row;
using CompHeaders = test_support::cli_table;

TEST_P(CompHeaders, CompareWhatFollowsTheHeader) { test_support::expect_cli_case(GetParam()); }

const std::string row_at_5 = heading + "    5h    a   61h    62h    b       5h    1      01h\n";

INSTANTIATE_TEST_SUITE_P(
    Skipping, CompHeaders,
    ::testing::Values(
        // Each file from the end of its own header; the origin is 0.
        compare_row("headers_of_different_sizes", exe(2, image), exe(3, image_b), {}, row_at_5),
        compare_row("header_of_120h_paragraphs", exe(0x120, image), image_b, {}, row_at_5),
        compare_row("one_mz_file_with_e", image, exe(4, image_b), {"-E"}, row_at_5),
        compare_row("origin_given", exe(2, image), exe(2, image_b), {"-HP100"},
                    heading + "  105h    a   61h    62h    b     105h    1      01h\n"),
        compare_row("start_above_zero_origin", exe(2, image), exe(3, image_b), {"-16", "-26"}, ""),
        compare_row("zm_is_no_header", "ZM" + image, "ZM" + image_b, {},
                    heading + "  107h    a   61h    62h    b     107h    1      01h\n"),
        // -E with both files MZ: the headers are compared too (checksum word
        // at 12h), the origin stays 0.
        compare_row("both_mz_with_e", exe(2, image, 0x1234), exe(2, image_b, 0x1235), {"-E"},
                    heading + "   12h    4   34h    35h    5      12h    1      01h\n"),
        compare_row("both_mz_without_e", exe(2, image, 0x1234), exe(2, image, 0x1235), {}, "")),
    test_support::case_name);

// "MZ" followed by fewer bytes than the header-size field needs, or a header
// larger than the file: nothing of that file is compared, and nothing
// outside it is read.
const std::string too_short = "MZ\x05\x06";
const std::string good_header = exe(2, "tiny image");
const std::string too_large = changed(good_header, 8, '\x40');  // a 1024-byte header in 42 bytes

INSTANTIATE_TEST_SUITE_P(
    Damaged, CompHeaders,
    ::testing::Values(
        compare_row("too_short_for_the_field", too_short, "ABCD", {}, "File1 shorter than File2\n"),
        compare_row("nine_bytes", "MZ\x01\x02\x03\x04\x05\x06\x07", "ABCD", {}, "File1 shorter than File2\n"),
        compare_row("header_larger_than_file", "ABCD", too_large, {}, "File2 shorter than File1\n"),
        compare_row("both_damaged", too_large, too_short, {}, ""),
        // With -E both headers are compared from the first byte: the bytes
        // are all there.
        compare_row("damaged_with_e", too_large, good_header, {"-E"},
                    heading + "    8h    @   40h    02h            8h    62     3Eh\n")),
    test_support::case_name);

// Any pair of files gives a report and exit status 0: random MZ headers,
// sizes and contents, compared in-process (the sanitizer build runs this).
TEST(CompRobustness, RandomFilesGiveAReport)
{
    test_support::scratch_dir dir(true);
    std::mt19937 random(20261224);
    for (int round = 0; round < 200; ++round) {
        std::string files[2];
        for (std::string& bytes : files) {
            bytes.resize(random() % 1200);
            for (char& c : bytes)
                c = static_cast<char>(random() % 4 == 0 ? random() : 'A' + random() % 3);
            if (bytes.size() >= 2 && random() % 2) {
                bytes[0] = 'M';
                bytes[1] = 'Z';
                if (bytes.size() >= 10)
                    bytes[9] = static_cast<char>(random() % 2);
            }
        }
        // The second file often repeats the first with a few bytes changed.
        if (round % 2 && !files[0].empty()) {
            files[1] = files[0];
            for (int i = 0; i < 4; ++i)
                files[1].insert(random() % files[1].size(), std::string(random() % 6, 'Z'));
        }
        dir.write("A.COM", files[0]);
        dir.write("B.COM", files[1]);
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        std::vector<std::string> args{"vx4comp", "a.com", "b.com"};
        if (round % 3 == 0)
            args.push_back("-E");
        ASSERT_EQ(vx4comp::run(args, io), 0) << "round " << round;
        EXPECT_EQ(err.str(), "");
    }
}

}  // namespace
