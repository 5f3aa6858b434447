// The report pause on a real terminal, and the terminal settings after the
// run, whether it ends normally or by Ctrl-C.
#include <gtest/gtest.h>

#include "hdr_fixtures.h"
#include "tests/support/pty_session.h"
#include "tests/support/scratch_dir.h"

using test_support::pty_session;

namespace {

// Runs the report program on a pseudo terminal, with a small EXE file in a scratch directory, and
// plays the user at the keyboard. Each test notes the terminal settings, types a key to pause the
// report after its start, and then resumes, interrupts or stops it. After the program has ended,
// the settings must equal the noted ones.
class HdrTerminal : public ::testing::Test {
protected:
    void SetUp() override { dir_.write("PROG.EXE", hdr_test::worked_file().bytes()); }
    test_support::scratch_dir dir_;
};

TEST_F(HdrTerminal, KeyPausesTheReportAndTheNextKeyResumes)
{
    pty_session tty("vx4hdr", {"prog"}, dir_.path());
    const struct termios before = tty.settings();
    tty.send("a");  // typed ahead: waiting when the first line has been written
    // The first line of the report (an empty one) shows before the pause.
    ASSERT_TRUE(tty.wait_for_output("Disassembler Utilities\n\n"));
    // Silence can only be seen by waiting for a while. Without this drain, text still on its way
    // would pass for a pause.
    tty.drain(300);
    EXPECT_EQ(tty.screen().find("Program"), std::string::npos) << "the report did not pause";
    tty.send("b");
    EXPECT_TRUE(tty.wait_for_output("First Relocation Address    = 001Ch"));
    EXPECT_EQ(tty.wait_exit(), 0);
    EXPECT_TRUE(test_support::same_settings(tty.settings(), before));
}

TEST_F(HdrTerminal, CtrlCDuringThePauseRestoresTheTerminal)
{
    pty_session tty("vx4hdr", {"prog"}, dir_.path());
    const struct termios before = tty.settings();
    tty.send("a");
    ASSERT_TRUE(tty.wait_for_output("Disassembler Utilities"));
    tty.drain(200);
    // Without this check, the comparison at the end would also pass for a program that never
    // changed the settings.
    EXPECT_FALSE(test_support::same_settings(tty.settings(), before)) << "no raw mode while paused";
    tty.send("\x03");
    EXPECT_EQ(tty.wait_exit(), 128 + SIGINT);
    EXPECT_TRUE(test_support::same_settings(tty.settings(), before));
}

TEST_F(HdrTerminal, CtrlZDuringThePauseGivesTheSettingsBackUntilItContinues)
{
    pty_session tty("vx4hdr", {"prog"}, dir_.path(), true);
    const struct termios before = tty.settings();
    tty.send("a");
    ASSERT_TRUE(tty.wait_for_output("Disassembler Utilities\n\n"));
    // Output alone does not show that key mode is on. A snapshot taken too early could hold the
    // ordinary settings.
    ASSERT_TRUE(tty.wait_for_key_mode(true));
    const struct termios paused = tty.settings();
    tty.send("\x1a");
    ASSERT_TRUE(tty.wait_for_stopped(true));
    EXPECT_TRUE(test_support::same_settings(tty.settings(), before));

    kill(tty.program_pid(), SIGCONT);
    ASSERT_TRUE(tty.wait_for_stopped(false));
    ASSERT_TRUE(tty.wait_for_key_mode(true));
    EXPECT_TRUE(test_support::same_settings(tty.settings(), paused));
    EXPECT_EQ(tty.screen().find("Program"), std::string::npos) << "still paused after continuing";
    tty.send("b");
    EXPECT_TRUE(tty.wait_for_output("First Relocation Address    = 001Ch"));
    EXPECT_EQ(tty.wait_exit(), 0);
    EXPECT_TRUE(test_support::same_settings(tty.settings(), before));
}

}  // namespace
