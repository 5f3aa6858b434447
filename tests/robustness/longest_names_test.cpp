// Names of exactly 79 characters, the most a name buffer holds, for the
// programs whose reports are too long to write out here: a run with the
// longest input name or output name gives byte for byte what a run with a
// short name gives, with only the name itself changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "robust_fixtures.h"
#include "tests/support/named_case.h"
#include "tests/support/run_program.h"

using namespace robust_test;
using test_support::file_map;

namespace {

// 40 + 1 + 34 + 4 characters: 79.
const std::string long_dir = std::string(40, 'D');
const std::string long_base = std::string(34, 'A');

struct longest_name : test_support::named_case {
    const char* program;
    std::string input;      // the program file, put as PROG<ext> and as long_dir/long_base<ext>
    std::string extension;  // of the input
    std::string report;     // the extension of the -O file
};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class LongestName : public ::testing::TestWithParam<longest_name> {};

TEST_P(LongestName, InputNameOf79ReadsAsAShortOne)
{
    const longest_name& c = GetParam();
    const std::string short_name = "PROG" + c.extension;
    const std::string long_name = long_dir + "/" + long_base + c.extension;
    ASSERT_EQ(long_name.size(), 79u);

    const test_support::program_run short_run = test_support::run_program(c.program, {"prog" + c.extension},
                                                                         file_map{{short_name, c.input}});
    const test_support::program_run long_run =
        test_support::run_program(c.program, {long_name}, file_map{{long_name, c.input}});
    ASSERT_EQ(short_run.status, 0) << short_run.err;
    EXPECT_EQ(long_run.status, 0);
    EXPECT_EQ(long_run.out, replaced(short_run.out, short_name, long_name));
    EXPECT_EQ(long_run.err, short_run.err);
    // A report that goes to a file is named after the input's last part.
    file_map expected;
    for (const auto& [name, bytes] : short_run.files) {
        if (name == short_name)
            expected[long_name] = bytes;
        else
            expected[replaced(name, "PROG", long_base)] = replaced(bytes, short_name, long_name);
    }
    EXPECT_EQ(long_run.files, expected);
}

TEST_P(LongestName, OutputNameOf79IsWrittenAsAShortOne)
{
    const longest_name& c = GetParam();
    const std::string input = "PROG" + c.extension;
    const std::string long_report = std::string(75, 'R') + c.report;
    ASSERT_EQ(long_report.size(), 79u);

    const test_support::program_run short_run =
        test_support::run_program(c.program, {"prog" + c.extension, "-Or"}, file_map{{input, c.input}});
    const test_support::program_run long_run = test_support::run_program(
        c.program, {"prog" + c.extension, "-O" + std::string(75, 'r')}, file_map{{input, c.input}});
    ASSERT_EQ(short_run.status, 0) << short_run.err;
    ASSERT_EQ(short_run.files.count("R" + c.report), 1u);
    EXPECT_EQ(long_run.status, 0);
    EXPECT_EQ(long_run.out, replaced(short_run.out, "R" + c.report, long_report));
    EXPECT_EQ(long_run.err, replaced(short_run.err, "R" + c.report, long_report));
    file_map expected{{input, c.input}, {long_report, short_run.files.at("R" + c.report)}};
    EXPECT_EQ(long_run.files, expected);
}

INSTANTIATE_TEST_SUITE_P(
    All, LongestName,
    ::testing::Values(longest_name{{"hdr"}, "vx4hdr", small_exe("AB"), ".EXE", ".HDR"},
                      // One RET.
                      longest_name{{"list"}, "vx4list", "\xC3", ".COM", ".DIS"}),
    test_support::case_name);

}  // namespace
