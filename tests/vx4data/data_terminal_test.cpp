// The report pause on a real terminal reaches the listing's own lines: a
// key stops the scrolling after any line, and the next key lets it go on.
#include <gtest/gtest.h>

#include "tests/support/pty_session.h"
#include "tests/support/scratch_dir.h"

using test_support::pty_session;

namespace {

TEST(DataTerminal, KeyPausesAfterAnyListingLine)
{
    test_support::scratch_dir dir;
    dir.write("PROG.BIN", "Hello\x01\x02World\x03\x04");
    pty_session tty("vx4data", {"prog.bin"}, dir.path().string());
    tty.send("a");  // typed ahead: waiting when the first line has been written
    ASSERT_TRUE(tty.wait_for_output("SEGMENT PARA PUBLIC 'DATA'\n"));
    tty.drain(200);
    EXPECT_EQ(tty.screen().find("ASSUME"), std::string::npos) << "the listing did not pause";
    // One key ends the pause; two more pass each of the next three lines;
    // the last one stops the listing after its first item line.
    tty.send("bcdefghi");
    ASSERT_TRUE(tty.wait_for_output("\"Hello\""));
    tty.drain(300);
    EXPECT_EQ(tty.screen().find("0201h"), std::string::npos) << "no pause after the first item line";
    tty.send("j");
    EXPECT_TRUE(tty.wait_for_output("END\n"));
    EXPECT_NE(tty.screen().find("\"World\""), std::string::npos);
    EXPECT_EQ(tty.wait_exit(), 0);
}

}  // namespace
