// Every program that prints, printed through a real print scheduler: the job
// that reaches the queue's backend holds exactly the bytes of the same report
// written to a file, tabs, form feeds and a missing last line end included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "private_spooler.h"
#include "tests/support/named_case.h"
#include "tests/support/run_program.h"
#include "tests/support/file_bytes.h"

using namespace std::chrono_literals;
using test_support::file_map;
using test_support::program_run;
using test_support::run_program;
using test_support::visible;

namespace {

std::string sample(const std::string& name)
{
    return test_support::read_file(std::string(VX_SAMPLES_DIR) + "/" + name);
}

// The sample program's bytes with one changed and three inserted, so that
// the comparison lists a difference and a resynchronisation.
std::string changed_com()
{
    std::string bytes = sample("greet.com");
    bytes[0x05] = '\x90';
    bytes.insert(0x30, "\x01\x02\x03", 3);
    return bytes;
}

// The sample listing with sixty more labelled lines before its END, so that
// the cross-reference runs to a second page.
std::string long_listing()
{
    std::string listing = sample("greet.dis");
    std::string more;
    for (int i = 0; i < 60; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "step_%02d:\tNOP\t\t\t;%05X 90\n", i, 0x100 + i);
        more += line;
    }
    listing.insert(listing.rfind("\t\tEND"), more);
    return listing;
}

// The cross-reference's page heading names its output: the file, or PRINTER.
std::string heading_name(const std::string& name) { return " : " + name + std::string(32 - name.size(), ' '); }

struct print_case : test_support::named_case {
    std::string program;
    file_map files;
    std::vector<std::string> print_args;  // the report to the printer
    std::vector<std::string> file_args;   // the same report to a file
    std::string report_file;              // the file that second run writes
    std::string holds;                    // bytes the report must have, to be worth the test
    std::string heading_file = {};        // the cross-reference's heading name in the file
};

class PrintThroughSpooler : public test_support::case_table<print_case> {
protected:
    static void SetUpTestSuite() { spooler = std::make_unique<printing_test::private_spooler>(); }
    static void TearDownTestSuite() { spooler.reset(); }

    void SetUp() override
    {
        if (spooler->problem().empty())
            return;
        // Continuous integration installs the scheduler: there it must run.
        if (std::getenv("VX_REQUIRE_SPOOLER"))
            FAIL() << spooler->problem();
        GTEST_SKIP() << spooler->problem();
    }

    static std::unique_ptr<printing_test::private_spooler> spooler;
};

std::unique_ptr<printing_test::private_spooler> PrintThroughSpooler::spooler;

TEST_P(PrintThroughSpooler, JobHoldsTheReportByteForByte)
{
    const print_case& c = GetParam();
    program_run printed = run_program(c.program, c.print_args, {c.files, "", spooler->client_env(), {}});
    ASSERT_EQ(printed.status, 0) << printed.out << printed.err;
    std::optional<std::string> job = spooler->next_job(20s);
    ASSERT_TRUE(job) << "no job reached the backend within 20 s\n" << spooler->log_tail();

    program_run filed = run_program(c.program, c.file_args, c.files);
    ASSERT_EQ(filed.status, 0) << filed.out << filed.err;
    std::string expected = filed.files[c.report_file];
    ASSERT_NE(expected.find(c.holds), std::string::npos) << visible(expected);
    if (!c.heading_file.empty())
        for (size_t at; (at = expected.find(heading_name(c.heading_file))) != std::string::npos;)
            expected.replace(at, heading_name(c.heading_file).size(), heading_name("PRINTER"));
    EXPECT_EQ(visible(*job), visible(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PrintThroughSpooler,
    ::testing::Values(
        // The header report ends without a line end.
        print_case{"vx4hdr", "vx4hdr", {{"GREET.EXE", sample("greet.exe")}}, {"greet", "-PRN"},
                   {"greet", "-Oreport"}, "REPORT.HDR", "\t"},
        print_case{"vx4data", "vx4data", {{"GREET.COM", sample("greet.com")}}, {"greet.com", "-P"},
                   {"greet.com", "-Olist"}, "LIST.DAT", "\t"},
        print_case{"vx4comp", "vx4comp", {{"GREET.COM", sample("greet.com")}, {"NEW.COM", changed_com()}},
                   {"greet.com", "new.com", "-P"}, {"greet.com", "new.com", "-Oreport"}, "REPORT.CMP", "\t"},
        print_case{"vx4xref", "vx4xref", {{"GREET.DIS", long_listing()}}, {"greet", "-PRN"}, {"greet"},
                   "GREET.XRF", "\f", "GREET.XRF"}),
    test_support::case_name);

}  // namespace
