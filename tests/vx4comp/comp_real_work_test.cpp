// Real programs against rebuilt copies: an identical copy, copies with 1 to
// 20 bytes inserted or dropped at a known place, and a copy in which
// addresses are shifted by a constant.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "comp_fixtures.h"

using comp_test::compare_report;
using comp_test::heading;
using test_support::visible;

namespace {

std::string sample(const std::string& name)
{
    std::ifstream f(std::string(VX_SAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(CompRealWork, IdenticalCopyHasNoRows)
{
    for (const char* name : {"greet.exe", "greet.com"}) {
        const std::string program = sample(name);
        ASSERT_GT(program.size(), 100u) << name;
        EXPECT_EQ(compare_report(program, program), "") << name;
    }
}

}  // namespace
