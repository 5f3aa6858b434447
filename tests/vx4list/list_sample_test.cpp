// The listings of the shipped sample programs, byte for byte; the
// cross-references of those listings: clean, and with every use of every
// label; and their round trip through NASM and the comparison.
#include <gtest/gtest.h>

#include <fstream>

#include "list_fixtures.h"
#include "tests/support/child_process.h"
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

// The listing assembles back into the program's bytes, and vx4comp lists
// no difference between the program and what NASM built.
TEST(ListSampleRoundTrip, ThroughNasmAndTheComparison)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    for (const char* file : {"greet.com", "greet.exe"}) {
        SCOPED_TRACE(file);
        const std::string program = sample(file);
        const test_support::program_run run = test_support::run_program("vx4list", {file}, {{file, program}});
        ASSERT_EQ(run.files.count("GREET.DIS"), 1u);
        const std::string rebuilt = list_test::assemble(run.files.at("GREET.DIS"), list_test::preamble);
        ASSERT_FALSE(rebuilt.empty());
        const bool mz = program.starts_with("MZ");
        // The load image: after the header's paragraphs, to the file's end.
        const size_t header =
            mz ? size_t{16} * (static_cast<uint8_t>(program[8]) | size_t{static_cast<uint8_t>(program[9])} << 8) : 0;
        EXPECT_EQ(rebuilt, program.substr(header));

        const test_support::program_run compared =
            test_support::run_program("vx4comp", {file, "greet.bin"}, {{file, program}, {"greet.bin", rebuilt}});
        EXPECT_EQ(compared.status, 0);
        EXPECT_EQ(compared.out, test_support::opening_of("vx4comp").out + "\nFile1: GREET." +
                                    std::string(mz ? "EXE" : "COM") + "\nFile2: GREET.BIN\n\n");
    }
}

}  // namespace
