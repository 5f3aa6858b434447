// The probable-data filter: texts of eight printable characters, runs and
// word tables found by the look-ahead, the back step, and gap lines.
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "tests/support/cli_case.h"

using namespace data_test;
using test_support::visible;

namespace {

// FILE.BIN holding `bytes`, listed with -F and `args`: the item lines `body`.
test_support::cli_case filter_row(const char* name, std::string bytes, std::vector<std::string> args,
                                  const std::string& body)
{
    args.insert(args.begin(), "-F");
    return list_row(name, std::move(bytes), std::move(args), framed(body));
}

using DataFilter = test_support::cli_table;

TEST_P(DataFilter, ListsProbableDataOnly) { test_support::expect_cli_case(GetParam()); }

std::string zeros(int n) { return std::string(static_cast<size_t>(n), '\0'); }

const std::string hello = "Hello world";

std::string repeated(const std::string& text, int n)
{
    std::string all;
    for (int i = 0; i < n; ++i)
        all += text;
    return all;
}

std::string times(int n, char c) { return std::string(static_cast<size_t>(n), c); }

// 80h, 81h, ...: `n` bytes with no letter, run or word table among them.
std::string rising_high_bytes(int n)
{
    std::string bytes;
    for (int i = 0; i < n; ++i)
        bytes += static_cast<char>(0x80 + i % 0x80);
    return bytes;
}

const std::string alpha = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFilter,
    ::testing::Values(
        filter_row("text_between_zeros", zeros(3) + hello + zeros(2), {}, "\n" + db(quoted(hello), "00103")),
        filter_row("short_text_passed_over", zeros(1) + "Hello" + zeros(1), {}, ""),
        // The look-ahead reads the H, writes the run it finds on the way,
        // and the back step brings the H back.
        filter_row("run_found_by_look_ahead", "\x01" + zeros(8) + hello + zeros(1), {},
                    db("8   DUP(00h)", "00101") + db(quoted(hello), "00109")),
        // Bytes that cannot stand quoted between some that can, none of
        // them a letter: the look-ahead finds the run, the back steps and
        // text tests pass over everything else.
        filter_row("mixed_stretch_before_run",
                    repeated("\x81\x82" "1" "\x83\"\x84\x85\x86#", 20) + times(8, '\x01') + "\x90\x91" + hello + zeros(1),
                    {}, "\n" + db("8   DUP(01h)", "001B4") + "\n" + db(quoted(hello), "001BE")),
        filter_row("run_at_turn_start", zeros(8) + hello, {},
                    db("8   DUP(00h)", "00100") + db(quoted(hello), "00108")),
        filter_row("text_after_dollar_continues", "AB$CDEFG" + zeros(1), {},
                    db(quoted("AB$"), "00100") + db(quoted("CDEFG"), "00103")),
        filter_row("cut_text_continues", alpha.substr(0, 50) + zeros(1), {},
                    long_text(alpha.substr(0, 48), "00100") + db(quoted("wx"), "00130")),
        filter_row("word_table_in_look_ahead",
                    std::string("\x01\x02\x00\x05\x00\x06\x00\x07\x00\x08\x00\x09\x81", 13) + hello, {},
                    dw("0002h", "00101", "0200", "__") + dw("0005h", "00103", "0500", "__") +
                        dw("0006h", "00105", "0600", "__") + dw("0007h", "00107", "0700", "__") +
                        dw("0008h", "00109", "0800", "__") + "\n" + db(quoted(hello), "0010D")),
        filter_row("nothing_up_to_label", "\x01\x02\x03\x04\x05\x06" + hello, {"-X106"},
                    "\n" + db(quoted(hello), "00106", "", "X00106")),
        filter_row("label_written_on_first_line_of_its_stretch", "\x01\x02\x03" + hello, {"-X101"},
                    "\n" + db(quoted(hello), "00103", "", "X00101")),
        filter_row("unwritten_stretch_drops_its_label", "\x01\x02\x03\x04" + hello, {"-X101", "-X103"},
                    "\n" + db(quoted(hello), "00104", "", "X00103")),
        filter_row("forced_words_in_mode_2", "ABCDE", {"-A2"},
                    dw("4241h", "00100", "4142", "AB") + dw("4443h", "00102", "4344", "CD") +
                        db(quoted("E"), "00104", "45")),
        filter_row("mode_2_gap_before_first_line", "ABCDE", {"-A2", "-B102"},
                    "\n" + dw("4443h", "00102", "4344", "CD") + db(quoted("E"), "00104", "45")),
        filter_row("first_item_at_1_has_no_gap", "\x01" + hello, {}, db(quoted(hello), "00101")),
        // After the table, a look-ahead of more than 32 steps, long enough
        // to be taken a block at a time, comes to the L inside a block; the
        // back step goes from there.
        filter_row("letter_late_in_a_long_look_ahead",
                    std::string("\xC0" "W" "\x11" "\xB4" "\x11" "\x9D" "\x11" "f" "\x11" ";" "\x11") +
                        rising_high_bytes(33) + "+ L~%k9|dj6*pUD^V_$AfEb4r",
                    {},
                    dw("1157h", "00101", "5711", "W_") + dw("11B4h", "00103", "B411", "__") +
                        dw("119Dh", "00105", "9D11", "__") + dw("1166h", "00107", "6611", "f_") +
                        dw("113Bh", "00109", "3B11", ";_") + "\n" + db(quoted("L~%k9|dj6*pUD^V_$"), "0012E") +
                        db(quoted("AfEb4r"), "0013F")),
        filter_row("one_gap_line_for_long_text", zeros(2) + alpha.substr(0, 30) + zeros(1), {},
                    "\n" + long_text(alpha.substr(0, 30), "00102")),
        filter_row("two_bytes_between_items_no_gap", hello + "\x01\x02" + hello, {},
                    db(quoted(hello), "00100") + db(quoted(hello), "0010D")),
        filter_row("three_bytes_between_items_gap", hello + "\x01\x02\x03" + hello, {},
                    db(quoted(hello), "00100") + "\n" + db(quoted(hello), "0010E")),
        // Without texts every turn moves on, and nothing is written.
        filter_row("mode_1_walk_moves_on", "\x01\x02" "ABCDEFGHIJ" + zeros(1), {"-A1"}, ""),
        // The back step from the '$' at 101 reads the byte before it, so the
        // next turn, at the A, looks ahead instead of taking the '$' as the
        // end of a text; its eight-character test passes over 104, and the
        // table starts at 105.
        filter_row("mode_1_back_step_reads_the_byte_before",
                    std::string("\x01$\x02" "A\x01\x07\x02\x07\x03\x07\x04\x07\x05\x07\x00", 15),
                    {"-A1", "-B101"},
                    "\n" + dw("0207h", "00105", "0702", "__") + dw("0307h", "00107", "0703", "__") +
                        dw("0407h", "00109", "0704", "__") + dw("0507h", "0010B", "0705", "__") +
                        dw("0007h", "0010D", "0700", "__"))),
    test_support::case_name);

// A long stretch without letters before a text: the look-ahead from each
// turn comes to the same letter, and the listing is as for a short one.
TEST(DataFilterLookAhead, LongStretchWithoutLettersBeforeText)
{
    std::string bytes;
    for (int i = 0; i < 70000; ++i)
        bytes += static_cast<char>(0x80 + i % 0x80);
    bytes += hello;
    test_support::program_run run = list(bytes, {"-F"});
    EXPECT_EQ(visible(run.out), visible(framed("\n" + db(quoted(hello), "11270"))));
}

}  // namespace
