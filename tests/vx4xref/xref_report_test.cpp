// The report's layout: entries of every count of addresses up to twelve and
// of three lines, long names, continuation lines, the pages of 56 lines and
// their headings, tab compression, and a listing of thousands of ascending
// labels.
#include <gtest/gtest.h>

#include "xref_fixtures.h"
#include "tests/support/named_case.h"

using test_support::visible;
using xref_test::heading;
using xref_test::row;

namespace {

// `count` statements that use `name`, at `first`, `first` + 1, ...
std::string uses(const std::string& name, int count, unsigned first)
{
    // Each line is a statement of its own whose address comment records the name once, so the
    // count of lines is the count of addresses in the entry.
    std::string listing;
    for (int i = 0; i < count; ++i) {
        char line[96];
        // A name of up to 82 characters fits with a five-digit address. A longer one would be cut
        // together with the address and the newline, and would run into the next line.
        std::snprintf(line, sizeof line, "\tJMP\t%s\t;%05X\n", name.c_str(), first + static_cast<unsigned>(i));
        listing += line;
    }
    return listing;
}

// Runs the listing, checks the exit status and the banner on the error stream, and hands back the
// report for the caller to compare. A caller's options replace the default list, so a test that
// passes its own must repeat -T0 to get a report without tabs.
std::string report_of(const std::string& listing, std::vector<std::string> options = {"-T0"})
{
    test_support::program_run run = xref_test::xref(listing, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, xref_test::banner);
    return run.files["PROG.XRF"];
}

// Each continuation line holds nine addresses again, the third as the second.
TEST(XrefEntries, EntryOfThreeLines)
{
    const std::string listing = uses("NINETEEN", 19, 0x301) + uses("LATER", 1, 0x10);
    EXPECT_EQ(visible(report_of(listing)),
              visible(heading("PROG.XRF", 1) +
                      "LATER              00010\n"
                      "\n"
                      "NINETEEN           00301  00302  00303  00304  00305  00306  00307  00308  00309\n"
                      "                   0030A  0030B  0030C  0030D  0030E  0030F  00310  00311  00312\n"
                      "                   00313\n"));
}

TEST(XrefEntries, EveryCountOfOccurrencesUpToTwelve)
{
    // The counts where the index's storage of addresses changes: the first
    // in the node, two more beside it, then blocks of five.  The names'
    // uses are interleaved, so that their blocks alternate in the index.
    std::string listing;
    // Each round adds one address to the names that still need one: COUNT03 gets 00300, 00301 and
    // 00302 in the first three rounds, and the last round adds only 00C0B to COUNT12.
    for (unsigned use = 0; use < 12; ++use)
        for (unsigned count = 1; count <= 12; ++count)
            if (use < count)
                listing += uses("COUNT" + std::string(count < 10 ? "0" : "") + std::to_string(count), 1,
                                count * 0x100 + use);
    std::string expected = heading("PROG.XRF", 1);
    for (uint32_t count = 1; count <= 12; ++count) {
        std::vector<uint32_t> addrs;
        for (uint32_t use = 0; use < count; ++use)
            addrs.push_back(count * 0x100 + use);
        // The leading zero makes the sorted order equal the counting order; without it COUNT10
        // would come before COUNT2.
        const std::string name = "COUNT" + std::string(count < 10 ? "0" : "") + std::to_string(count);
        if (count > 9)
            expected += "\n";  // an entry of two lines is set off by an empty line
        std::string line = name + std::string(17 - name.size(), ' ');
        for (size_t i = 0; i < addrs.size(); ++i) {
            // Index 9 is the tenth address. One break is enough here because no entry has more
            // than twelve; nineteen would need another.
            if (i == 9)
                line += "\n" + std::string(17, ' ');
            char field[16];
            std::snprintf(field, sizeof field, "  %05X", addrs[i]);
            line += field;
        }
        expected += line + "\n";
    }
    EXPECT_EQ(visible(report_of(listing)), visible(expected));
}

TEST(XrefEntries, NamesLongerThanSeventeenStandAlone)
{
    // The three names sit around the limit: 17 characters still share the line with their address,
    // while 18 and 30 stand alone under an empty line. The 18-character name also has ten
    // addresses, and it still gets only one empty line before it.
    const std::string thirty = "Thirty characters of comment.."; // 30
    const std::string listing = ";" + thirty + "\n\tNOP\t;00010\n" + uses("SEVENTEEN_CHARS_1", 1, 0x20) +
                                uses("EIGHTEEN_CHARACTER", 10, 0x30);
    EXPECT_EQ(visible(report_of(listing, {"-C3", "-T0"})),
              visible(heading("PROG.XRF", 1) +
                      "\n"
                      "EIGHTEEN_CHARACTER\n"
                      "                   00030  00031  00032  00033  00034  00035  00036  00037  00038\n"
                      "                   00039\n"
                      "SEVENTEEN_CHARS_1  00020\n"
                      "\n"
                      "Thirty characters of comment..\n"
                      "                   00010\n"));
}

TEST(XrefEntries, ACommentTextUnderCommentsOnly)
{
    // Both statements carry the same comment, so its text is one entry with two addresses, and the
    // labels are left out.
    const std::string listing = ";Thirty characters of comment..\nLABEL1:\tNOP\t;00010\n"
                                ";Thirty characters of comment..\nLABEL2:\tNOP\t;00020\n";
    EXPECT_EQ(visible(report_of(listing, {"-C", "-T0"})),
              visible(heading("PROG.XRF", 1) + "\nThirty characters of comment..\n" + row("", {0x10, 0x20})));
}

// `count` symbols met once each, in name order SYM000, SYM001, ...
std::string single_uses(int count)
{
    // Each symbol makes an entry of exactly one line, so the count given is also the number of
    // report lines. Three digits keep name order and number order the same up to 999. The first
    // address is 00000, which is recorded like any other.
    std::string listing;
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "SYM%03d", i);
        listing += uses(name, 1, static_cast<unsigned>(i));
    }
    return listing;
}

// The range excludes its end: 56 to 57 is the single row SYM056.
std::string single_rows(int from, int to)
{
    std::string rows;
    for (int i = from; i < to; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "SYM%03d", i);
        rows += row(name, {static_cast<uint32_t>(i)});
    }
    return rows;
}

TEST(XrefPages, FiftySixLinesEndWithTheHeadingOfAnEmptyPage)
{
    // The next heading follows the 56th line at once, not the arrival of a 57th, so a report that
    // exactly fills its page ends with a bare heading. Heading lines are not part of the 56.
    EXPECT_EQ(visible(report_of(single_uses(56))),
              visible(heading("PROG.XRF", 1) + single_rows(0, 56) + heading("PROG.XRF", 2)));
}

TEST(XrefPages, TheFiftySeventhLineOpensPageTwo)
{
    EXPECT_EQ(visible(report_of(single_uses(57))),
              visible(heading("PROG.XRF", 1) + single_rows(0, 56) + heading("PROG.XRF", 2) + single_rows(56, 57)));
}

TEST(XrefPages, EmptyLinesCountOnThePage)
{
    // 55 entries and the empty line before a long entry fill page 1.
    const std::string listing = single_uses(55) + uses("ZLONG", 10, 0x100);
    // The page break falls between the empty line and the entry it sets off, so ZLONG starts
    // straight under the heading of page 2.
    EXPECT_EQ(visible(report_of(listing)),
              visible(heading("PROG.XRF", 1) + single_rows(0, 55) + "\n" + heading("PROG.XRF", 2) +
                      row("ZLONG", {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107, 0x108}) +
                      row("", {0x109})));
}

TEST(XrefPages, HeadingNamesTheOutputAndPagesCountOn)
{
    // 113 rows are two full pages and one line. The name given with -O has no extension and
    // receives .XRF. The program is run directly because report_of reads only PROG.XRF.
    test_support::program_run run = test_support::run_program(
        "vx4xref", {"prog", "-OA_REPORT_NAME_OF_THIRTY_THREE_CH", "-T0"}, {{"PROG.DIS", single_uses(113)}});
    EXPECT_EQ(run.status, 0);
    const std::string name = "A_REPORT_NAME_OF_THIRTY_THREE_CH.XRF";
    EXPECT_EQ(visible(run.files[name]), visible(heading(name, 1) + single_rows(0, 56) + heading(name, 2) +
                                                single_rows(56, 112) + heading(name, 3) + single_rows(112, 113)));
    // The name has 36 characters and its field only 32, so it is printed whole and Page follows
    // without a blank. The length is 36 for the fixed text, 36 for the name, 8 for the page and 2
    // newlines. The literal also checks the heading helper itself.
    EXPECT_EQ(run.files[name].substr(0, 82),
              "Vornex 486 (TM) - Cross-Reference : A_REPORT_NAME_OF_THIRTY_THREE_CH.XRFPage   1\n\n");
}

// Three uses of LOOP1 cross-referenced with `options`: the report's one
// entry after its heading.
test_support::cli_case tab_row(const char* name, std::vector<std::string> options, const std::string& entry)
{
    return xref_test::xref_row(name, uses("LOOP1", 3, 0x10), std::move(options), heading("PROG.XRF", 1) + entry);
}

using XrefTabs = test_support::cli_table;

TEST_P(XrefTabs, CompressEntriesButNotHeadings) { test_support::expect_cli_case(GetParam()); }

const std::string untabbed = row("LOOP1", {0x10, 0x11, 0x12});

INSTANTIATE_TEST_SUITE_P(
    Cases, XrefTabs,
    ::testing::Values(tab_row("default_eight", {}, "LOOP1\t\t   00010  00011  00012\n"),
                      tab_row("four", {"-T4"}, "LOOP1\t\t\t   00010  00011  00012\n"),
                      tab_row("one_keeps_spaces", {"-T1"}, untabbed),
                      tab_row("zero", {"-T0"}, untabbed),
                      tab_row("bare_switches_off", {"-T"}, untabbed),
                      tab_row("two_digits_switch_off", {"-T10"}, untabbed),
                      tab_row("letter_keeps_eight", {"-TX"}, "LOOP1\t\t   00010  00011  00012\n")),
    test_support::case_name);

TEST(XrefOrder, ThousandsOfAscendingLabels)
{
    // Each label is defined in order and jumped to from the next line.
    const int count = 5000;
    std::string listing;
    for (int i = 0; i < count; ++i) {
        char line[64];
        // Label 0 has no predecessor and jumps to itself, so no unknown name enters the report.
        // Addresses go up by two per line.
        std::snprintf(line, sizeof line, "L%05d:\tJMP\tL%05d\t;%05X\n", i, i > 0 ? i - 1 : 0, i * 2);
        listing += line;
    }
    std::string expected = heading("PROG.XRF", 1);
    for (int i = 0, lines = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "L%05d", i);
        const uint32_t at = static_cast<uint32_t>(i * 2);
        expected += i == 0 ? row(name, {0, 0, 2}) : i + 1 < count ? row(name, {at, at + 2}) : row(name, {at});
        if (++lines % 56 == 0)
            expected += heading("PROG.XRF", lines / 56 + 1);
    }
    EXPECT_EQ(report_of(listing), expected);
}

TEST(XrefOrder, StatementsOfThreeLinesAcrossTheReadBuffer)
{
    // Statements of two comment lines and a code line, with CR LF line ends
    // and lengths that vary, over several fills of the reader's buffer: the
    // comment texts recorded are those of their own statement wherever the
    // buffer's edges fall.
    const int count = 6000;
    std::string listing;
    for (int i = 0; i < count; ++i) {
        char lines[160];
        // The two added lengths repeat together only after 65 statements, so line ends keep
        // shifting against any fixed block size.
        std::snprintf(lines, sizeof lines, ";N%05d one%s\r\n;N%05d two\r\nL%05d:\tNOP\t%s;%05X\r\n", i,
                      std::string(static_cast<size_t>(i % 5), '!').c_str(), i, i,
                      std::string(static_cast<size_t>(i % 13), ' ').c_str(), i);
        listing += lines;
    }
    std::vector<std::string> lines;
    // All labels come first because L sorts before N. The comment texts follow in pairs, since for
    // one number the text with "one" sorts before the one with "two".
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "L%05d", i);
        lines.push_back(row(name, {static_cast<uint32_t>(i)}));
    }
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "N%05d one%s", i, std::string(static_cast<size_t>(i % 5), '!').c_str());
        lines.push_back(row(name, {static_cast<uint32_t>(i)}));
        std::snprintf(name, sizeof name, "N%05d two", i);
        lines.push_back(row(name, {static_cast<uint32_t>(i)}));
    }
    std::string expected = heading("PROG.XRF", 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        expected += lines[i];
        // Counting entries as lines works only because no text here is longer than 17 characters
        // and none has more than nine addresses.
        if ((i + 1) % 56 == 0)
            expected += heading("PROG.XRF", static_cast<int>((i + 1) / 56 + 1));
    }
    // The test depends on the listing's length, which is about 324,000 bytes; the check stops it
    // if a smaller count brings that to 262,144 or below.
    ASSERT_GT(listing.size(), 4u * 65536);
    EXPECT_EQ(report_of(listing, {"-C3", "-T0"}), expected);
}

}  // namespace
