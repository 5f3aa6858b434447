// Any file is a valid input: random headers, tables and images never make
// the report fail or read outside what the file holds (the sanitizer build
// runs this too).
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "hdr_fixtures.h"
#include "header_report.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(HdrRobustness, RandomFilesGiveAReport)
{
    test_support::scratch_dir dir(true);
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(2 + random() % 700, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        bytes[0] = 'M';
        bytes[1] = 'Z';
        if (bytes.size() > 7)
            bytes[7] = static_cast<char>(random() % 4);  // at most about a thousand items
        dir.write("PROG.EXE", bytes);
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        ASSERT_EQ(vx4hdr::run({"vx4hdr", "prog"}, io), 0) << "round " << round;
        EXPECT_EQ(err.str(), hdr_test::banner);
        EXPECT_EQ(out.str().rfind("\nProgram                     = PROG.EXE\n", 0), 0u);
    }
}

}  // namespace
