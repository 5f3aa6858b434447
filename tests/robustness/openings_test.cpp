// The table of opening lines in tests/support/openings.cpp against the
// build's list of programs: each program the build makes has its row, and
// opens as its row says; the table names no program the build lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/openings.h"
#include "tests/support/run_program.h"

namespace {

using test_support::visible;

class Openings : public ::testing::TestWithParam<std::string> {};

TEST_P(Openings, ProgramWritesItsOpeningLinesFirst)
{
    const test_support::opening start = test_support::opening_of(GetParam());
    // With no word the report programs show their usage and vx4calc, its
    // input at an end, ends: each after its opening lines.
    const test_support::program_run run = test_support::run_program(GetParam(), {});
    EXPECT_EQ(visible(run.out.substr(0, start.out.size())), visible(start.out));
    EXPECT_EQ(visible(run.err.substr(0, start.err.size())), visible(start.err));
}

std::string program_name(const ::testing::TestParamInfo<std::string>& row) { return row.param; }

INSTANTIATE_TEST_SUITE_P(Built, Openings, ::testing::ValuesIn(test_support::built_programs()), program_name);

TEST(OpeningsTable, NamesOnlyBuiltPrograms)
{
    const std::vector<std::string> built = test_support::built_programs();
    for (const test_support::program_texts& texts : test_support::all_program_texts())
        EXPECT_NE(std::find(built.begin(), built.end(), texts.program), built.end()) << texts.program;
}

}  // namespace
