// End-to-end dialogues through a pipe: command lines in, the whole transcript compared.
#include <gtest/gtest.h>

#include <sstream>

#include "calc_transcript.h"
#include "dialogue.h"
#include "tests/support/cli_case.h"
#include "tests/support/run_program.h"

namespace {

using namespace calc_transcript;
using test_support::visible;

// These short names keep the rows below readable. `P` is the prompt for a whole line, and the
// first one in every dialogue.
const std::string& P = line_prompt;
// Follows the answer to a line with a colon and stays until Q or q. That Q is answered with an
// invalid line and `P`; only the next one ends the run.
const std::string& S = seg_prompt;
// The prompt of key entry, which M switches on and off. Here the program writes the accepted keys
// and a line feed itself, so the rows have "12+\n" between prompt and result.
const std::string& R = key_prompt;

// The dialogue with `input` piped in: the transcript `after_start` after
// the opening lines and the initial 0.
test_support::cli_case dialogue(const char* name, std::string input, const std::string& after_start)
{
    // The initial 0 is put in front here, so a row's text begins with the first prompt.
    return {{name}, "vx4calc", {}, {}, std::move(input), shown("0") + after_start, "", 0, {}};
}

// The size is passed because a string made from the literal alone would stop at a NUL byte.
// "42\n5\0+7\n\n" counts 9 bytes, and the number must change with the text.
std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

// Piped lines are not echoed, so an answer directly follows its prompt. In value1_optional, 3+4
// gives 7, a lone + gives 10 (3 plus 7), 12+ gives 22 (10 plus 12) and +5 gives 27. A typed 0
// counts as no operand: 10/0 on a value of 50 gives 5, which is 50 divided by 10. In binary mode
// 101 is read as binary, but the 2 in 101+2 makes the line hex, so the sum is 103h, shown as 1
// 0000 0011. Short mode keeps 16 bits: 300*300 is 90000, less 65536 is 24,464.
const test_support::cli_case dialogue_cases[] = {
    dialogue("end_of_input_ends_like_q", "", P),
    dialogue("q_ends_in_either_case", "q\n1\n", P),
    dialogue("q_after_a_number_ends_before_any_result", "5Q\n1\n", P),
    dialogue("last_line_without_line_feed", "3+4", P + shown("7") + P),
    dialogue("empty_line_shows_the_value_again", "5\n\n", P + shown("5") + P + shown("5") + P),

    dialogue("value1_optional", "3+4\n+\n12+\n+5\n", P + shown("7") + P + shown("10") + P + shown("22") + P + shown("27") + P),
    dialogue("only_the_last_step_operates", "3+4+5\n", P + shown("9") + P),
    dialogue("typed_zero_is_no_number", "10\n5-0\n50\n10/0\n0+5\n",
     P + shown("10") + P + shown("5") + P + shown("50") + P + shown("5") + P + shown("10") + P),
    dialogue("clear", "5+6\nc\n+\n", P + shown("11") + P + shown("0") + P + shown("0") + P),
    dialogue("equals_copies_value_to_previous", "3\n8\n=\n+\n", P + shown("3") + P + shown("8") + P + shown("8") + P + shown("16") + P),

    dialogue("short_mode_sign_extends_the_registers", "0FFFF\nI\nI\n",
     P + shown("65,535") + P + shown("-1", 'd', ' ') + P + shown("-1") + P),
    dialogue("short_arithmetic_wraps_at_16_bits", "I\n32767+1\n300*300\n0FFF9/2\n",
     P + shown("0", 'd', ' ') + P + shown("-32,768", 'd', ' ') + P + shown("24,464", 'd', ' ') + P + shown("-3", 'd', ' ') + P),
    dialogue("short_divide_of_minus_32768_by_minus_1", "I\n8000H\n/0FFFF\nD\n",
     P + shown("0", 'd', ' ') + P + shown("8000", 'h', ' ') + P + shown("8000", 'h', ' ') + P + shown("-32,768", 'd', ' ') + P),
    dialogue("short_remainder_is_unsigned", "I\n0FFF9\n%10\n",  // -7 is 0xFFFFFFF9 in the register
     P + shown("0", 'd', ' ') + P + shown("-7", 'd', ' ') + P + shown("9", 'd', ' ') + P),
    dialogue("long_arithmetic_wraps_at_32_bits", "0FFFFFFFF+2\n65536*65536\n-1\n7/2\n7%2\n",
     P + shown("1") + P + shown("0") + P + shown("-1") + P + shown("3") + P + shown("1") + P),
    dialogue("logic_operations", "0C&0A\n0C|0A\n0C^0A\n~\nn\n",
     P + shown("8") + P + shown("14") + P + shown("6") + P + shown("-7") + P + shown("7") + P),

    dialogue("hex_then_binary_keeps_16_bits", "H\n12345678\nB\n",
     P + shown("0", 'h') + P + shown("1234 5678", 'h') + P + shown("101 0110 0111 1000", 'b', ' ') + P),
    dialogue("hex_digits_need_a_leading_digit", "A\n1FH\nD\n0AB\n",
     P + invalid() + P + shown("1F", 'h') + P + shown("31") + P + shown("1010", 'b') + P),
    dialogue("suffix_last_occurrence_counts_for_the_line", "12+5H\n0BH\n",
     P + shown("17", 'h') + P + shown("B", 'h') + P),
    dialogue("hex_digit_anywhere_makes_the_line_hex", "10+0A\n", P + shown("26") + P),
    dialogue("bytes_from_128_never_end_the_scan", "12\xC3+0A\n\n", P + invalid() + P + shown("18") + P),
    dialogue("binary_reading", "B\n101\n101+2\n",
     P + shown("0", 'b', ' ') + P + shown("101", 'b', ' ') + P + shown("1 0000 0011", 'b', ' ') + P),

    dialogue("rotations", "B\n8000\nRL1\n8001\nRR1\nRL17\n",
     P + shown("0", 'b', ' ') + P + shown("1000 0000 0000 0000", 'b', ' ') + P + shown("1", 'b', ' ') + P +
         shown("1000 0000 0000 0001", 'b', ' ') + P + shown("1100 0000 0000 0000", 'b', ' ') + P + invalid(' ') + P),
    dialogue("rotate_count_is_a_digit_after_r", "8001H\nr3\n",
     P + shown("8001", 'h') + P + shown("11 0000 0000 0000", 'b') + P),
    dialogue("left_rotation_carry_shows_in_hex", "8000H\nrl1h\n", P + shown("8000", 'h') + P + shown("1 0001", 'h') + P),
    dialogue("shifts", "1\nsl4\nsr2\n1\nsl20h\n",
     P + shown("1") + P + shown("1 0000", 'b') + P + shown("100", 'b') + P + shown("1", 'b') + P + shown("0", 'h') + P),
    dialogue("incomplete_s_or_r_is_invalid", "5\nSX\nR\n", P + shown("5") + P + invalid() + P + invalid() + P),

    dialogue("segment_sequence", "1234:10\n+5\n:\n:\n5678:\n",
     P + seg_off("1234:0010") + S + seg_off("1234:0015") + S + linear("12355h") + S + seg_off("1234:0015") + S +
         seg_off("5678:0015") + S),
    dialogue("lone_colon_and_offset_only", ":\n:100\n", P + seg_off("0000:0000") + S + seg_off("0000:0100") + S),
    dialogue("linear_address_wraps_at_20_bits", "0FFFF:20\n:\n", P + seg_off("FFFF:0020") + S + linear("00010h") + S),
    dialogue("q_in_segment_mode_leaves_it", "1234:10\nQ\n\nQ\n",
     P + seg_off("1234:0010") + S + invalid() + P + shown("1234", 'h') + P),

    dialogue("overflow_takes_the_last_digit_as_a_new_number", "4294967295\n4294967296\n",
     P + shown("-1") + P + shown("6") + P),
    dialogue("an_invalid_character_keeps_the_earlier_operation", "3\n5\n+Z\n\n",
     P + shown("3") + P + shown("5") + P + invalid() + P + shown("8") + P),
    dialogue("divide_by_zero", "C\n/\n%\nI\n/\n",
     P + shown("0") + P + divide_by_zero + shown("0") + P + divide_by_zero + shown("0") + P + shown("0", 'd', ' ') + P +
         divide_by_zero + shown("0", 'd', ' ') + P),
    dialogue("digit_grouping", "123\nn\n123456\nn\n12345678\n2147483648\n0F0FH\nB\n",
     P + shown("123") + P + shown("-123") + P + shown("123,456") + P + shown("-123,456") + P + shown("12,345,678") + P +
         shown("-2,147,483,648") + P + shown("F0F", 'h') + P + shown("1111 0000 1111", 'b', ' ') + P),

    dialogue("help_line", "?\n", P + help + invalid() + P),
    dialogue("help_after_text_is_written_once_and_the_text_counts", "5?\n\n", P + help + invalid() + P + shown("5") + P),

    dialogue("line_of_24_characters_is_read", "000000000000000000000042\n", P + shown("42") + P),
    dialogue("longer_line_is_refused_whole", "42\n0000000000000000000000007\nQ                              \n\n",
     P + shown("42") + P + invalid() + P + invalid() + P + shown("42") + P),
    dialogue("line_with_a_nul_byte_is_refused", bytes("42\n5\0+7\n\n", 9), P + shown("42") + P + invalid() + P + shown("42") + P),

    dialogue("key_entry_ends_at_an_operator", "5\nM\n12+", P + shown("5") + P + shown("5") + R + "12+\n" + shown("17") + R),
    dialogue("key_entry_rr_and_sr_are_complete", "M\n8001h3rr16\n2sr7",
     P + shown("0") + R + "8001h\n" + shown("8001", 'h') + R + "3rr\n" + shown("11 0000 0000 0000", 'b') + R + "16\n" +
         shown("1 0110", 'b') + R + "2sr\n" + shown("101", 'b') + R + "7\n" + shown("111", 'b') + R),
    dialogue("key_entry_first_key_alone_and_control_keys_dropped", "M\n7\x1b" "5\x7f+\nq",
     P + shown("0") + R + "7\n" + shown("7") + R + "5\n" + shown("5") + R + "+\n" + shown("12") + R + "\n" + shown("12") +
         R + "q\n"),
    dialogue("key_entry_ends_after_24_keys", "M\n0000000000000000000000095",
     P + shown("0") + R + "000000000000000000000009\n" + shown("9") + R + "5\n" + shown("5") + R),
    dialogue("key_entry_m_returns_to_whole_lines", "M\nm3+4\n", P + shown("0") + R + "m\n" + shown("0") + P + shown("7") + P),
};

using calc_dialogue = test_support::cli_table;

TEST_P(calc_dialogue, transcript) { test_support::expect_cli_case(GetParam()); }

// case_name supplies the last part of each test's name. GoogleTest accepts only letters, digits
// and underscores there and stops on a duplicate within one instantiation, so the row names keep
// to that.
INSTANTIATE_TEST_SUITE_P(pipe, calc_dialogue, testing::ValuesIn(dialogue_cases),
                         test_support::case_name);

// A run with `args` and "Q" piped in: `out` after the opening lines.
test_support::cli_case started(const char* name, std::vector<std::string> args, std::string out)
{
    // Unlike dialogue(), this adds no initial 0: the help can come before it, and some runs never
    // show it. The piped Q ends a dialogue at its first prompt.
    return {{name}, "vx4calc", std::move(args), {}, "Q\n", std::move(out), "", 0, {}};
}

// The arguments are matched as whole words: "x?" and "--helpful" contain a known one but start the
// dialogue with no help. With "--version" first, the "?" after it has no effect. The help text is
// the same constant that the ? command's rows use, so one edit serves both.
INSTANTIATE_TEST_SUITE_P(
    start, calc_dialogue,
    testing::Values(
        started("question_mark_argument_shows_help_before_the_first_prompt", {"?"}, help + shown("0") + P),
        started("other_word_with_a_question_mark_starts_plainly", {"x?"}, shown("0") + P),
        // Neither answer starts the dialogue: no opening lines, no prompt.
        started("help_answers_without_starting", {"--help"},
                "VX4CALC Ver 1.0 - Command Line Integer Calculator\n"
                "Interactive calculator: start it with no arguments; vx4calc ? starts it showing this help.\n" +
                    help),
        started("version_answers_without_starting", {"--version", "?"}, test_support::program_texts_of("vx4calc").version),
        started("other_long_word_starts_plainly", {"--helpful"}, shown("0") + P)),
    test_support::case_name);

// Calls the calculator as a function on string streams, so it has to return to its caller and
// leave their input usable.
TEST(calc_start, runs_in_process_on_any_streams)
{
    // The first line enters segment mode, and +5 moves the offset from 0010 to 0015 in hex. The
    // first q only leaves that mode, the second ends the run, and the last line must stay unread.
    std::istringstream in("1234:10\n+5\nq\nq\nnever read\n");
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
    EXPECT_EQ(vx4calc::run({"vx4calc"}, io), 0);
    // Here the whole output is compared, so the expected text begins with `start`, which holds the
    // opening lines. visible() on both sides makes a mismatch readable line by line without hiding
    // any difference, since it writes different bytes differently.
    EXPECT_EQ(visible(out.str()), visible(start + P + seg_off("1234:0010") + S + seg_off("1234:0015") + S + invalid() + P));
    EXPECT_EQ(err.str(), "");
    std::string rest;
    std::getline(in, rest);
    // Shows that the run took nothing past the line feed of the second q. Reading ahead into a
    // buffer of its own would lose this line.
    EXPECT_EQ(rest, "never read");
}

}  // namespace
