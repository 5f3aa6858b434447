// Any file is a listing: random texts made of the pieces that the line
// rules look at (and of any byte) always give a report and never read or
// write outside a buffer (the sanitizer build runs this too).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/scratch_dir.h"
#include "xref_driver.h"
#include "xref_fixtures.h"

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
        ASSERT_EQ(vx4xref::run({"vx4xref", "prog", modes[round % modes.size()]}, io), 0) << "round " << round;
        EXPECT_EQ(err.str(), xref_test::banner);
        std::ifstream report("PROG.XRF", std::ios::binary);
        std::string first_line;
        std::getline(report, first_line);
        EXPECT_EQ(first_line + "\n\n", xref_test::heading("PROG.XRF", 1));
    }
}

}  // namespace
