// The listings of the shipped sample programs, byte for byte, and their
// cross-references: clean, and with every use of every label.
#include <gtest/gtest.h>

#include <fstream>

#include "list_fixtures.h"
#include "tests/support/run_program.h"

using test_support::visible;

namespace {

std::string read(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

struct sample_case {
    const char* file;     // in samples/
    const char* golden;   // in tests/vx4list/
};

void PrintTo(const sample_case& c, std::ostream* os) { *os << c.file; }

class ListSample : public ::testing::TestWithParam<sample_case> {};

TEST_P(ListSample, ListingAndCrossReference)
{
    const sample_case& c = GetParam();
    const std::string program = read(std::string(VX_SAMPLES_DIR "/") + c.file);
    const std::string expected = read(std::string(VX_LIST_TEST_DIR "/") + c.golden);
    ASSERT_FALSE(program.empty());
    ASSERT_FALSE(expected.empty());

    const test_support::program_run run = test_support::run_program("vx4list", {c.file}, {{c.file, program}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, list_test::banner);
    ASSERT_EQ(run.files.count("GREET.DIS"), 1u);
    const std::string listing = run.files.at("GREET.DIS");
    EXPECT_EQ(visible(listing), visible(expected));

    test_support::program_run xref =
        test_support::run_program("vx4xref", {"greet", "-T0"}, {{"GREET.DIS", listing}});
    EXPECT_EQ(xref.status, 0);
    EXPECT_EQ(xref.err, "\nVX486 Disassembler Utilities\nVX4XREF - Cross-Reference\n");
    EXPECT_TRUE(list_test::only_progress_and_end(xref.out, "GREET.XRF")) << xref.out;
    const auto uses = list_test::label_uses(listing);
    EXPECT_FALSE(uses.empty());
    EXPECT_EQ(list_test::report_labels(xref.files["GREET.XRF"]), uses);
}

// The listing assembles back into the program's bytes, and vx4comp lists
// no difference between the program and what NASM built.
TEST_P(ListSample, RoundTripThroughNasmAndTheComparison)
{
    if (!list_test::on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const sample_case& c = GetParam();
    const std::string program = read(std::string(VX_SAMPLES_DIR "/") + c.file);
    const test_support::program_run run = test_support::run_program("vx4list", {c.file}, {{c.file, program}});
    ASSERT_EQ(run.files.count("GREET.DIS"), 1u);
    const std::string rebuilt = list_test::assemble(run.files.at("GREET.DIS"), list_test::preamble);
    ASSERT_FALSE(rebuilt.empty());
    const bool mz = program.starts_with("MZ");
    // The load image: after the header's paragraphs, to the file's end.
    const size_t header = mz ? size_t{16} * (static_cast<uint8_t>(program[8]) | size_t{static_cast<uint8_t>(program[9])} << 8) : 0;
    EXPECT_EQ(rebuilt, program.substr(header));

    const test_support::program_run compared =
        test_support::run_program("vx4comp", {c.file, "greet.bin"}, {{c.file, program}, {"greet.bin", rebuilt}});
    EXPECT_EQ(compared.status, 0);
    EXPECT_EQ(compared.out, "\nVX486 Disassembler Utilities\nVX4COMP Ver 1.0 - Intelligent File Comparison\n\nFile1: GREET." +
                                std::string(mz ? "EXE" : "COM") + "\nFile2: GREET.BIN\n\n");
}

INSTANTIATE_TEST_SUITE_P(Samples, ListSample,
                         ::testing::Values(sample_case{"greet.com", "greet_com.dis"},
                                           sample_case{"greet.exe", "greet_exe.dis"}),
                         [](const testing::TestParamInfo<sample_case>& i) {
                             return std::string(i.param.golden).substr(0, 9);
                         });

}  // namespace
