// vx4calc on a pseudo-terminal: key-by-key entry without Enter, the terminal's
// own echo in whole-line entry, and the settings given back on every way out.
#include <gtest/gtest.h>

#include <csignal>

#include "calc_transcript.h"
#include "tests/support/pty_session.h"
#include "tests/support/run_program.h"

namespace {

using namespace calc_transcript;
using test_support::pty_session;
using test_support::visible;

// Drives vx4calc through a pseudo-terminal: a test sends keys, waits for the text they should
// produce, and finally compares the terminal settings with those saved at construction. Most tests
// begin with enter_key_mode, which leaves the value 7 for them to calculate with. Waiting before
// sending matters, because the same byte is treated differently by the terminal in whole-line and
// in key entry.
class calc_terminal : public testing::Test {
protected:
    explicit calc_terminal(bool as_job = false) : session("vx4calc", {}, "", as_job), before(session.settings()) {}

    // Whole-line entry up to the first key prompt, with the value 7 shown.
    void enter_key_mode()
    {
        ASSERT_TRUE(session.wait_for_output(start + line_prompt));
        session.send("3+4\n");
        ASSERT_TRUE(session.wait_for_output(shown("7") + line_prompt));
        session.send("m\n");
        ASSERT_TRUE(session.wait_for_output(shown("7") + key_prompt));
        // Seeing the prompt does not prove that the terminal has switched, so the mode is awaited
        // as well; keys sent too early could still be held back until Enter.
        ASSERT_TRUE(session.wait_for_key_mode(true));
    }

    void expect_settings_restored()
    {
        // Used after the program has ended and also while it is merely stopped, since the shell
        // needs its settings back in both cases.
        EXPECT_TRUE(test_support::same_settings(session.settings(), before));
    }

    // Must stay declared ahead of before, whose initializer asks the session for its settings:
    // members are built in order of declaration.
    pty_session session;
    struct termios before;
};

TEST_F(calc_terminal, key_entry_completes_without_enter_and_q_restores_the_terminal)
{
    enter_key_mode();
    // Without ICANON the terminal hands over each key at once, and without ECHO it leaves showing
    // the key to the program.
    struct termios keys = session.settings();
    EXPECT_EQ(keys.c_lflag & (ICANON | ECHO), 0u);

    // The operator completes the entry, so no Enter is sent: 7 and 12 give 19.
    session.send("12+");
    ASSERT_TRUE(session.wait_for_output(shown("19") + key_prompt));
    ASSERT_TRUE(session.wait_for_key_mode(true));
    session.send("q");
    EXPECT_EQ(session.wait_exit(), 0);

    // The terminal echoes whole lines, the program alone echoes keys: each once.
    EXPECT_EQ(visible(session.screen()),
              visible(start + line_prompt + "3+4\n" + shown("7") + line_prompt + "m\n" + shown("7") + key_prompt +
                      "12+\n" + shown("19") + key_prompt + "q\n"));
    expect_settings_restored();
}

TEST_F(calc_terminal, a_cursor_key_is_one_control_key)
{
    enter_key_mode();
    // The key arrives as three bytes. Taken together they end the entry empty, and the value 7 is
    // shown again; the bracket and the letter must not be read as keys of their own.
    session.send("\x1b[A");
    ASSERT_TRUE(session.wait_for_output("\n" + shown("7") + key_prompt));
    ASSERT_TRUE(session.wait_for_key_mode(true));
    session.send("q");
    EXPECT_EQ(session.wait_exit(), 0);
    // Six characters are the four of key_prompt, the q and its line feed, so nothing left over
    // from the cursor key may stand between prompt and q.
    EXPECT_EQ(visible(session.screen().substr(session.screen().size() - 6)), visible(key_prompt + "q\n"));
    expect_settings_restored();
}

TEST_F(calc_terminal, ctrl_c_in_key_entry_restores_the_terminal)
{
    enter_key_mode();
    // An entry is begun first, so that Ctrl-C arrives in the middle of it. The expected status is
    // the shell's form for a death by signal, 128 plus the signal number.
    session.send("1");
    ASSERT_TRUE(session.wait_for_output("1"));
    session.send("\x03");
    EXPECT_EQ(session.wait_exit(), 128 + SIGINT);
    expect_settings_restored();
}

TEST_F(calc_terminal, end_of_file_key_in_key_entry_ends_like_q)
{
    enter_key_mode();
    // In key entry the terminal passes Ctrl-D on as a plain byte, so the program itself must take
    // it as the end. Unlike q it is not echoed: the screen stops at the prompt.
    session.send("\x04");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(visible(session.screen()),
              visible(start + line_prompt + "3+4\n" + shown("7") + line_prompt + "m\n" + shown("7") + key_prompt));
    expect_settings_restored();
}

TEST_F(calc_terminal, end_of_file_key_in_whole_line_entry_ends_like_q)
{
    ASSERT_TRUE(session.wait_for_output(start + line_prompt));
    ASSERT_TRUE(session.wait_for_key_mode(false));
    // Here the terminal is in line mode and turns Ctrl-D on an empty line into an end of file.
    session.send("\x04");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(visible(session.screen()), visible(start + line_prompt));
    expect_settings_restored();
}

// Run as a shell runs a job, so that Ctrl-Z really stops it.
class calc_job : public calc_terminal {
protected:
    calc_job() : calc_terminal(true) {}
};

TEST_F(calc_job, ctrl_z_in_key_entry_gives_the_settings_back_until_it_continues)
{
    enter_key_mode();
    // Saved to check that continuing brings back exactly these settings and not just some key
    // mode.
    const struct termios keys = session.settings();
    session.send("\x1a");
    // The settings may be compared only once the program has really stopped.
    ASSERT_TRUE(session.wait_for_stopped(true));
    expect_settings_restored();

    kill(session.program_pid(), SIGCONT);
    ASSERT_TRUE(session.wait_for_stopped(false));
    ASSERT_TRUE(session.wait_for_key_mode(true));
    EXPECT_TRUE(test_support::same_settings(session.settings(), keys));
    // The value survived the stop: 7 and 5 give 12.
    session.send("5+");  // single keys again, without Enter
    ASSERT_TRUE(session.wait_for_output(shown("12") + key_prompt));
    session.send("q");
    EXPECT_EQ(session.wait_exit(), 0);
    expect_settings_restored();
}

}  // namespace
