// Any file is a listing: random texts made of the pieces that the line
// rules look at (and of any byte) always give a report and never read or
// write outside a buffer (the sanitizer build runs this too).  Memory that
// runs out during the scan ends the run before any report line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"
#include "xref_driver.h"
#include "xref_fixtures.h"
#include "tests/support/file_bytes.h"

namespace {

TEST(XrefRobustness, RandomListingsGiveAReport)
{
    test_support::scratch_dir dir(true);
    std::mt19937 random(20261224);
    const std::vector<std::string> pieces{";",     ";-",   ";A",     "; ",   ":",      " ",     "\t",
                                          "\n",    ",",    "DB",     "[",    "]",      "+",     "-",
                                          "(",     ")",    ";00100", ";1A2B3C", "1234h", "LABEL1", "Short",
                                          "FLDL2", "0",    "FFFFFFFFFFFF", std::string(1, '\0'), std::string(150, 'x')};
    for (int round = 0; round < 200; ++round) {
        std::string listing;
        const size_t length = random() % 3000;
        while (listing.size() < length) {
            if (random() % 4 == 0)
                listing += static_cast<char>(random());
            else
                listing += pieces[random() % pieces.size()];
        }
        dir.write("PROG.DIS", listing);
        std::filesystem::remove("PROG.XRF");
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        const std::vector<std::string> modes{"-C0", "-C1", "-C2", "-C3", "-C"};
        ASSERT_EQ(vx4xref::run({"vx4xref", "prog", modes[static_cast<size_t>(round) % modes.size()]}, io), 0) << "round " << round;
        EXPECT_EQ(err.str(), xref_test::banner);
        const std::string report = test_support::read_file("PROG.XRF");
        EXPECT_EQ(report.substr(0, report.find('\n')) + "\n\n", xref_test::heading("PROG.XRF", 1));
    }
}

TEST(XrefLimits, MemoryThatRunsOutEndsTheScanWithoutAReport)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // 300,000 symbols need far more than the 16 MB of address space that the
    // run is given; a small listing runs in about 6 MB.
    test_support::scratch_dir dir;
    std::string listing;
    for (int i = 0; i < 300000; ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "S%07d:\tNOP\t;%05X\n", i, i);
        listing += line;
    }
    dir.write("PROG.DIS", listing);
    dir.write("SMALL.DIS", "LABEL1:\tNOP\t;00010\n");
    test_support::run_limits limits;
    limits.address_space_limit = 16000 * 1024;
    const std::string at = dir.path().string();
    ASSERT_EQ(test_support::run_program_in(at, "vx4xref", {"small"}, {}, limits).status, 0);
    const test_support::program_run run = test_support::run_program_in(at, "vx4xref", {"prog"}, {}, limits);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, xref_test::banner + "\n\nERROR: Not enough memory available\n");
    EXPECT_EQ(run.out.find("Writing to File"), std::string::npos);
    EXPECT_EQ(test_support::read_file(dir.path() / "PROG.XRF"), "");
#endif
}

}  // namespace
