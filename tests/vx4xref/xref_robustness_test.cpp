// Any file is a listing: random texts made of the pieces that the line
// rules look at (and of any byte) always give a report and never read or
// write outside a buffer (the sanitizer build runs this too).  Memory that
// runs out during the scan ends the run before any report line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <sstream>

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
        std::ifstream report("PROG.XRF", std::ios::binary);
        std::string first_line;
        std::getline(report, first_line);
        EXPECT_EQ(first_line + "\n\n", xref_test::heading("PROG.XRF", 1));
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
    const std::string program = test_support::program_path("vx4xref");
    auto run_limited = [&](const std::string& name) {
        const std::string command = "cd '" + dir.path().string() + "' && ulimit -v 16000 && exec '" + program +
                                    "' " + name + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto read_all = [&](const char* name) { return test_support::read_file(dir.path() / name); };
    ASSERT_EQ(run_limited("small"), 0);
    EXPECT_EQ(run_limited("prog"), 1);
    EXPECT_EQ(read_all("err.txt"), xref_test::banner + "\n\nERROR: Not enough memory available\n");
    EXPECT_EQ(read_all("out.txt").find("Writing to File"), std::string::npos);
    EXPECT_EQ(read_all("PROG.XRF"), "");
#endif
}

}  // namespace
