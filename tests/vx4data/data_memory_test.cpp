// Quit code 3: a label list that takes more memory than there is ends the
// run with "Not enough memory available." (the program run with a limited
// address space; not under the address sanitizer, which needs a vast one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data_fixtures.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)

TEST(DataMemory, LabelListBeyondMemoryIsCode3)
{
    GTEST_SKIP() << "the address sanitizer cannot run in a limited address space";
}

#else

TEST(DataMemory, LabelListBeyondMemoryIsCode3)
{
    test_support::scratch_dir dir;
    dir.write("PROG.BIN", "AB");
    dir.write("SMALL.BIN", "AB");
    // A million labels, one for every location that five digits give.
    std::string labels;
    char line[16];
    for (unsigned v = 0; v < 0x100000; ++v) {
        std::snprintf(line, sizeof line, "W%05X\n", v);
        labels += line;
    }
    dir.write("PROG.ARG", labels);
    // The same address space holds a run without the labels.
    test_support::run_limits limits;
    limits.address_space_limit = 16000 * 1024;
    const std::string at = dir.path().string();
    ASSERT_EQ(test_support::run_program_in(at, "vx4data", {"small.bin"}, {}, limits).status, 0);
    const test_support::program_run run = test_support::run_program_in(at, "vx4data", {"prog.bin"}, {}, limits);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test_support::visible(run.out), test_support::visible("Not enough memory available.\n"));
    EXPECT_EQ(test_support::visible(run.err), test_support::visible(data_test::banner + data_test::err_prefix));
}

#endif

}  // namespace
