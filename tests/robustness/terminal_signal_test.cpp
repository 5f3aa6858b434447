// A run stopped by Ctrl-C or SIGTERM while it holds the terminal in its key
// mode (the report pause, the calculator's key-by-key entry) leaves the
// terminal's settings as it found them.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "robust_fixtures.h"
#include "tests/support/named_case.h"
#include "tests/support/pty_session.h"
#include "tests/support/scratch_dir.h"

namespace {

struct stopped_run : test_support::named_case {
    const char* program;
    std::vector<std::string> args;
    test_support::file_map files;
    std::string keys;         // sent first: a key typed ahead pauses the report
    std::string first_shown;  // shown before the program waits for a key
    int signal_number;        // SIGINT is sent as Ctrl-C, SIGTERM by kill
};

using StoppedRun = test_support::case_table<stopped_run>;

TEST_P(StoppedRun, GivesTheTerminalBack)
{
    const stopped_run& c = GetParam();
    test_support::scratch_dir dir;
    for (const auto& [name, bytes] : c.files)
        dir.write(name, bytes);
    test_support::pty_session tty(c.program, c.args, dir.path().string());
    const struct termios before = tty.settings();
    tty.send(c.keys);
    ASSERT_TRUE(tty.wait_for_output(c.first_shown));
    ASSERT_TRUE(tty.wait_for_key_mode(true));
    tty.drain(200);
    if (c.signal_number == SIGINT)
        tty.send("\x03");
    else
        kill(tty.program_pid(), c.signal_number);
    EXPECT_EQ(tty.wait_exit(), 128 + c.signal_number);
    EXPECT_TRUE(test_support::same_settings(tty.settings(), before));
}

const test_support::file_map data_prog{{"PROG.BIN", "AB"}};
const test_support::file_map comp_pair{{"A.COM", "ABCD"}, {"B.COM", "ABXD"}};
const test_support::file_map hdr_prog{{"PROG.EXE", robust_test::small_exe("AB")}};

INSTANTIATE_TEST_SUITE_P(
    All, StoppedRun,
    ::testing::Values(
        stopped_run{{"data_ctrl_c"}, "vx4data", {"prog.bin"}, data_prog, "a", "_DATA", SIGINT},
        stopped_run{{"data_sigterm"}, "vx4data", {"prog.bin"}, data_prog, "a", "_DATA", SIGTERM},
        stopped_run{{"comp_ctrl_c"}, "vx4comp", {"a.com", "b.com"}, comp_pair, "a", "File1: A.COM", SIGINT},
        stopped_run{{"comp_sigterm"}, "vx4comp", {"a.com", "b.com"}, comp_pair, "a", "File1: A.COM", SIGTERM},
        stopped_run{{"hdr_sigterm"}, "vx4hdr", {"prog"}, hdr_prog, "a", "Disassembler Utilities\n\n", SIGTERM},
        stopped_run{{"calc_sigterm_in_key_entry"}, "vx4calc", {}, {}, "M\n", "R = ", SIGTERM}),
    test_support::case_name);

}  // namespace
