// The listings of the shipped sample programs, byte for byte, and the
// cross-references of those listings: clean, and with every use of every
// label.
#include <gtest/gtest.h>

#include <fstream>

#include "list_fixtures.h"
#include "tests/support/cli_case.h"
#include "tests/support/run_program.h"
#include "tests/support/file_bytes.h"

namespace {

std::string read(const std::string& path)
{
    return test_support::read_file(path);
}

std::string sample(const std::string& file) { return read(std::string(VX_SAMPLES_DIR "/") + file); }
std::string golden(const std::string& file) { return read(std::string(VX_LIST_TEST_DIR "/") + file); }

using ListSample = test_support::cli_table;

TEST_P(ListSample, Listing) { test_support::expect_cli_case(GetParam()); }

// The sample `file` listed as the golden listing `listing` of tests/vx4list/.
test_support::cli_case listed(const char* name, const std::string& file, const std::string& listing)
{
    test_support::cli_case c{{name}, "vx4list", {file}, {{file, sample(file)}}, "", "", "", 0,
                             {{"GREET.DIS", golden(listing)}}};
    c.with.needs = {"ndisasm"};
    return c;
}

INSTANTIATE_TEST_SUITE_P(Samples, ListSample,
                         ::testing::Values(listed("greet_com", "greet.com", "greet_com.dis"),
                                           listed("greet_exe", "greet.exe", "greet_exe.dis")),
                         test_support::case_name);

// The cross-reference of each golden listing: clean, and with every use
// of every label.
TEST(ListSampleCrossReference, EveryUseOfEveryLabel)
{
    for (const char* file : {"greet_com.dis", "greet_exe.dis"}) {
        SCOPED_TRACE(file);
        const std::string listing = golden(file);
        ASSERT_FALSE(listing.empty());
        test_support::program_run xref =
            test_support::run_program("vx4xref", {"greet", "-T0"}, {{"GREET.DIS", listing}});
        EXPECT_EQ(xref.status, 0);
        EXPECT_EQ(xref.err, test_support::opening_of("vx4xref").err);
        EXPECT_TRUE(list_test::only_progress_and_end(xref.out, "GREET.XRF")) << xref.out;
        const auto uses = list_test::label_uses(listing);
        EXPECT_FALSE(uses.empty());
        EXPECT_EQ(list_test::report_labels(xref.files["GREET.XRF"]), uses);
    }
}

}  // namespace
