// The listing scanner: statements of one, two and three lines, comment
// modes, address comments, the DB rule, numbers, keywords and case, the
// delimiters, the line window and the line range.  Reports are compared
// whole, without tabs (-T0).
#include <gtest/gtest.h>

#include "xref_fixtures.h"
#include "tests/support/cli_case.h"

using test_support::visible;
using xref_test::heading;
using xref_test::row;

namespace {

using namespace std::string_literals;

// `listing` cross-referenced with `options`, without tabs: the report's
// entries after its heading.
test_support::cli_case scan_row(const char* name, std::string listing, std::vector<std::string> options,
                                const std::string& entries)
{
    options.push_back("-T0");
    return xref_test::xref_row(name, std::move(listing), std::move(options), heading("PROG.XRF", 1) + entries);
}

using XrefScan = test_support::cli_table;

TEST_P(XrefScan, RecordsExactlyTheseEntries) { test_support::expect_cli_case(GetParam()); }

std::string numbered_labels(int count)
{
    std::string listing;
    for (int i = 1; i <= count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "LABEL%02d:\tNOP\t;000%02X\n", i, i);
        listing += line;
    }
    return listing;
}

// Both ends are included, unlike the rows of numbered symbols in the report tests.
std::string numbered_rows(int from, int to)
{
    std::string rows;
    for (int i = from; i <= to; ++i)
        rows += row("LABEL" + std::string(i < 10 ? "0" : "") + std::to_string(i), {static_cast<uint32_t>(i)});
    return rows;
}

// The width must not be less than the length of the line, or the subtraction wraps and the string
// constructor throws.
std::string padded(std::string line, size_t width) { return line + std::string(width - line.size(), ' '); }

// These lines have no address comment and record nothing; they only move the line count and the
// read position. At five bytes each, 40,000 of them put 200,000 bytes before what follows.
std::string plain_lines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "\tNOP\n";
    return lines;
}

// The tab and blanks after the first semicolon are not part of the recorded text. A tab there
// still leaves the line a comment, while a blank directly after the semicolon makes it code.
const std::string two_comments = ";\t  First text\n;Second text\nLABEL1:\tNOP\t;00010\n";
const std::string first_text = row("First text", {0x10});
const std::string label1 = row("LABEL1", {0x10});
const std::string second_text = row("Second text", {0x10});

INSTANTIATE_TEST_SUITE_P(
    Cases, XrefScan,
    ::testing::Values(
        scan_row("label_with_address_comment", "START:\tMOV\tAX,BX\t;00100\n", {}, row("START", {0x100})),
        scan_row("no_address_records_nothing", "START:\tMOV\tAX,BX\n", {}, ""),
        scan_row("empty_listing", "", {}, ""),
        // Before any collected token a ';' token is an ordinary token.
        scan_row("address_needs_a_token_before_it", "\tMOV\tAX,BX\t;00100\n\tNOP\t;00100\tFARLABEL\t;00200\n", {},
                  row(";00100", {0x200}) + row("FARLABEL", {0x200})),
        scan_row("rest_of_line_after_address_ignored", "START:\tJMP\tFARAWAY\t;00100 E9 LATERWORD\n", {},
                  row("FARAWAY", {0x100}) + row("START", {0x100})),
        scan_row("address_takes_all_its_hex_digits", "BIGADDR:\tNOP\t;1A2B3C4h\nSMALL1:\tNOP\t;00abc\n", {},
                  row("BIGADDR", {0x1A2B3C4}) + row("SMALL1", {0xABC})),
        scan_row("address_needs_five_hex_digits", "LABEL1:\tNOP\t;0123X\nLABEL2:\tNOP\t;0123\n", {}, ""),
        scan_row("separator_lines_skipped", ";-----\n;- LABEL9 ;00010\nLABEL1:\tNOP\t;00020\n", {},
                  row("LABEL1", {0x20})),
        // Only a first line is skipped for ";-": a second one is a comment line.
        scan_row("separator_as_second_line_is_a_comment", ";First\n;-----\nLABEL1:\tNOP\t;00010\n", {"-C3"},
                  row("-----", {0x10}) + row("First", {0x10}) + row("LABEL1", {0x10})),
        scan_row("comment_mode_default", two_comments, {}, first_text + label1),
        scan_row("comment_mode_0", two_comments, {"-C0"}, label1),
        scan_row("comment_mode_1", two_comments, {"-C1"}, first_text + label1),
        scan_row("comment_mode_2", two_comments, {"-C2"}, label1 + second_text),
        scan_row("comment_mode_3", two_comments, {"-C3"}, first_text + label1 + second_text),
        scan_row("comments_only", two_comments, {"-C"}, first_text + second_text),
        // With comments only, a statement without one has no token for its address.
        scan_row("comments_only_without_comment", "LABEL1:\tNOP\t;00010\n", {"-C"}, ""),
        scan_row("third_comment_line_is_the_code_line", ";One\n;Two\n;Three\t;00030\n", {"-C3"},
                  row(";Three", {0x30}) + row("One", {0x30}) + row("Two", {0x30})),
        scan_row("blank_or_A_after_semicolon_is_code", "; LABEL1\t;00010\n;ABCDEF1:\tNOP\t;00020\n", {},
                  row(";ABCDEF1", {0x20}) + row("LABEL1", {0x10})),
        scan_row("comment_at_end_of_listing", ";One\n;Two\n", {"-C3"}, ""),
        scan_row("data_after_db_not_recorded",
                  "MESSAGE\tDB\t'Hello world',0Dh,0Ah,'$'\t;00040\n"
                  "MSG\tDB\t'Longer words'\t;00050\n"
                  "TABLE1\tdb\tVALUE1\t;00060\n",
                  {}, row("MESSAGE", {0x40}) + row("TABLE1", {0x60}) + row("VALUE1", {0x60})),
        scan_row("short_numbers_get_a_leading_zero",
                  "\tMOV\tAX,1234h\t;00050\n\tMOV\tBX,01234h\t;00052\n"
                  "\tMOV\tCX,0ABCDh\t;00054\n\tMOV\tDX,12345\t;00056\n",
                  {}, row("12345", {0x56}) + row("1234h", {0x50, 0x52}) + row("0ABCDh", {0x54})),
        scan_row("keywords_and_case",
                  "LABEL1:\tFLDL2\tMOVE1,Short,SHORT,XLATB,Loop1,loop1,LOOP1,FPREEM,FPREM2,Offset,OFFSET\t;00060\n",
                  {},
                  row("FPREM2", {0x60}) + row("LABEL1", {0x60}) + row("LOOP1", {0x60}) + row("Loop1", {0x60}) +
                      row("MOVE1", {0x60}) + row("OFFSET", {0x60}) + row("SHORT", {0x60}) + row("loop1", {0x60})),
        scan_row("same_symbol_twice_in_a_statement", "LOOP1:\tLOOP\tLOOP1\t;00070\n", {}, row("LOOP1", {0x70, 0x70})),
        scan_row("delimiters",
                  "LABEL1::COLONTOKEN\tMOV\tAX,ES:VALUE2[BX+INDEX1-DELTA1](PAREN1)\t;00080\n", {},
                  row(":COLONTOKEN", {0x80}) + row("DELTA1", {0x80}) + row("ES:VALUE2", {0x80}) +
                      row("INDEX1", {0x80}) + row("LABEL1", {0x80}) + row("PAREN1", {0x80})),
        scan_row("begin_and_end_lines", numbered_labels(30), {"-B10", "-E20"}, numbered_rows(10, 21)),
        scan_row("begin_and_end_zero_ignored", numbered_labels(12), {"-B0", "-E0"}, numbered_rows(1, 12)),
        scan_row("begin_past_the_end", numbered_labels(12), {"-B13"}, ""),
        scan_row("begin_and_end_read_as_decimal", numbered_labels(30), {"-B 25", "-E26x"}, numbered_rows(25, 27)),
        scan_row("long_line_goes_on_as_the_next", padded("LABEL1:\tNOP\t;00010", 199) + "LABEL2:\tNOP\t;00020\n",
                  {}, row("LABEL1", {0x10}) + row("LABEL2", {0x20})),
        // 199 characters fill the window, so the newline is a line of its own.
        scan_row("newline_after_199_characters_is_a_line",
                  padded("LABEL1:\tNOP\t;00010", 199) + "\nLABEL2:\tNOP\t;00020\n", {"-E1"}, row("LABEL1", {0x10})),
        scan_row("newline_after_198_characters_ends_the_line",
                  padded("LABEL1:\tNOP\t;00010", 198) + "\nLABEL2:\tNOP\t;00020\n", {"-E1"},
                  row("LABEL1", {0x10}) + row("LABEL2", {0x20})),
        // Only a newline is taken off a comment text: one cut by the line
        // window keeps its 199th character.
        scan_row("cut_comment_keeps_its_last_character", ";" + std::string(198, 'C') + "LABEL1:\tNOP\t;00010\n", {},
                  "\n" + std::string(198, 'C') + "\n" + row("", {0x10}) + row("LABEL1", {0x10})),
        // A CR LF line end is read as its line feed before the window is
        // applied; a CR anywhere else is a character of the line.
        scan_row("fits_the_window_once_its_cr_is_dropped",
                  padded("LABEL1:\tNOP\t;00010", 198) + "\r\nLABEL2:\tNOP\t;00020\r\n", {"-E1"},
                  row("LABEL1", {0x10}) + row("LABEL2", {0x20})),
        scan_row("lone_cr_stays_in_the_text", ";Program\rentry\r\nLABEL1:\tNOP\t;00010\r\n", {},
                  row("LABEL1", {0x10}) + row("Program\rentry", {0x10})),
        scan_row("no_final_newline", ";Final\nLABEL1:\tNOP\t;00010", {},
                  row("Final", {0x10}) + row("LABEL1", {0x10})),
        scan_row("zero_byte_ends_the_line_text",
                  "LABEL1:\tNOP\t;00010\0LABEL2:\tNOP\t;00020\nLABEL3:\tNOP\t;00030\n"s, {},
                  row("LABEL1", {0x10}) + row("LABEL3", {0x30})),
        // The same far into the listing, where the reader has taken in its
        // buffer several times, and in a comment.
        scan_row("zero_byte_in_a_later_fill_of_the_buffer",
                  plain_lines(40000) + "LABEL1:\tNOP\t;00010\0LABEL2:\tNOP\t;00020\nLABEL3:\tNOP\t;00030\n"s +
                      ";Fir\0st\nLABEL4:\tNOP\t;00040\n"s,
                  {},
                  row("Fir", {0x40}) + row("LABEL1", {0x10}) + row("LABEL3", {0x30}) + row("LABEL4", {0x40}))),
    test_support::case_name);

TEST(XrefProgress, EveryHundredLinesAtTheStartOfAStatement)
{
    test_support::program_run run = xref_test::xref(plain_lines(250));
    EXPECT_EQ(run.status, 0);
    // A progress text begins with a newline and does not end with one, so the closing message
    // follows directly. Each of the 250 lines is a statement of its own, so both hundreds are met
    // at a start, and 300 is not reached.
    EXPECT_EQ(visible(run.out), visible("\nLINE:      100\nLINE:      200" + xref_test::console_end("PROG.XRF")));
}

TEST(XrefProgress, AStatementAcrossTheHundredthLineSkipsIt)
{
    // Lines 100 and 101 are one statement: the next one starts at 101.
    test_support::program_run run = xref_test::xref(plain_lines(99) + ";Comment\n" + plain_lines(110));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(visible(run.out), visible("\nLINE:      200" + xref_test::console_end("PROG.XRF")));
}

}  // namespace
