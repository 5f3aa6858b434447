// The listing: item kinds and their lines, runs, texts, word tables,
// labels, modes, and reading across the input window's seams.
#include <gtest/gtest.h>

#include "data_fixtures.h"
#include "tests/support/entab_reference.h"
#include "tests/support/mz_builder.h"
#include "tests/support/cli_case.h"
#include "tests/support/program_bytes.h"

using namespace data_test;
using test_support::visible;

namespace {

// FILE.BIN holding `bytes`, listed with `args`: the item lines `body`.
test_support::cli_case listing_row(const char* name, std::string bytes, std::vector<std::string> args,
                                   const std::string& body)
{
    // The call to framed puts the listing's fixed opening and closing lines round the body, so the
    // rows below spell out their item lines and nothing else.
    return list_row(name, std::move(bytes), std::move(args), framed(body));
}

using DataListing = test_support::cli_table;

// One body serves the Items, Labels and Modes rows. The plain TESTs further down share the suite
// name but not this fixture, so GetParam() is not available in them.
TEST_P(DataListing, WritesTheItemLines) { test_support::expect_cli_case(GetParam()); }

// The count must not be negative: the cast would turn -1 into the largest size_t, and the string
// constructor would throw.
std::string times(int n, char c) { return std::string(static_cast<size_t>(n), c); }

// Sixty different characters, 26 + 26 + 8, with no '$' and no quote among them. No two neighbours
// are equal, so no prefix can be taken for a run, and the length of the prefix decides how a row's
// text is cut.
const std::string sixty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567";

// An MZ file with a two-paragraph header and `image`.
std::string mz(const std::string& image)
{
    test_support::mz_file f;
    // Two paragraphs are 32 bytes, so the image's first byte stands at file offset 32. Addresses
    // in the listing count from the image, not from the file, and the header must never show up as
    // items.
    f.header_paras = 2;
    f.image = image;
    return f.bytes();
}

// Each address follows from the lengths before it. The 300 zeros give a run of 256 at 100h and the
// other 44 at 200h; the 60 characters give 48 at 100h and 12 at 130h, so the closing zero is at
// 13Ch. A text changes form between 22 and 23 characters. Words are little-endian: bytes 01 02
// read as 0201h, and a hexadecimal number that would begin with a letter gains a leading 0.
// Strings that hold zero bytes are built with an explicit length, 10 or 16, because a plain
// literal would be cut at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Items, DataListing,
    ::testing::Values(
        listing_row("run_of_300", times(300, '\0'), {},
                     db("256 DUP(00h)", "00100") + db("44  DUP(00h)", "00200")),
        listing_row("seven_equal_bytes_are_no_run", times(7, '\x01') + "\x02", {},
                     dw("0101h", "00100", "0101", "__") + dw("0101h", "00102", "0101", "__") +
                         dw("0101h", "00104", "0101", "__") + dw("0201h", "00106", "0102", "__")),
        listing_row("run_of_8", times(8, '\x01'), {}, db("8   DUP(01h)", "00100")),
        listing_row("run_of_256_printable", times(256, 'A'), {}, db("256 DUP(\"A\")", "00100", "41")),
        // 263 bytes: a run of 256, then seven left over, too few for a run.
        listing_row("run_rest_below_eight", times(263, '\xA0'), {},
                     db("256 DUP(0A0h)", "00100") + dw("0A0A0h", "00200", "A0A0", "__") +
                         dw("0A0A0h", "00202", "A0A0", "__") + dw("0A0A0h", "00204", "A0A0", "__") +
                         db("0A0h", "00206")),
        listing_row("run_of_spaces", times(20, ' '), {}, db("20  DUP(\" \")", "00100", "20")),
        listing_row("run_of_quotes", times(10, '"'), {}, db("10  DUP(22h)", "00100")),
        listing_row("text_with_dollar", "Hello, world$\x01\x80", {},
                     db(quoted("Hello, world$"), "00100") + dw("8001h", "0010D", "0180", "__")),
        listing_row("text_of_60", sixty + std::string(1, '\0'), {},
                     long_text(sixty.substr(0, 48), "00100") + db(quoted(sixty.substr(48)), "00130") +
                         db("00h", "0013C")),
        listing_row("text_of_22", sixty.substr(0, 22) + "\x90", {},
                     db(quoted(sixty.substr(0, 22)), "00100") + db("90h", "00116")),
        listing_row("text_of_23", sixty.substr(0, 23) + "\x90", {},
                     long_text(sixty.substr(0, 23), "00100") + db("90h", "00117")),
        // The 49th byte is a '$': it begins a text of its own.
        listing_row("text_of_48_then_dollar", sixty.substr(0, 48) + "$\x01", {},
                     long_text(sixty.substr(0, 48), "00100") + db(quoted("$"), "00130") +
                         db("01h", "00131")),
        listing_row("text_of_48_ending_in_dollar", sixty.substr(0, 47) + "$A", {},
                     long_text(sixty.substr(0, 47) + "$", "00100") + db(quoted("A"), "00130")),
        listing_row("text_then_line_end", "Hi\r\n", {},
                     db(quoted("Hi"), "00100") + dw("0A0Dh", "00102", "0D0A", "__")),
        listing_row("quote_and_printable_byte", "\"\x01" "A", {},
                     db("22h", "00100") + db("01h", "00101") + db(quoted("A"), "00102")),
        listing_row("word_table", std::string("\0\x01\0\x02\0\x03\0\x04\0\x05", 10), {},
                     dw("0100h", "00100", "0001", "__") + dw("0200h", "00102", "0002", "__") +
                         dw("0300h", "00104", "0003", "__") + dw("0400h", "00106", "0004", "__") +
                         dw("0500h", "00108", "0005", "__")),
        // A table word may match in either byte; a run ends the table.
        listing_row("word_table_ends_with_run", std::string("\x41\x01\x42\x01\x43\x01\x44\x01\x45\x01\x46\x01") +
                                                     times(8, '\x07'), {},
                     dw("0141h", "00100", "4101", "A_") + dw("0142h", "00102", "4201", "B_") +
                         dw("0143h", "00104", "4301", "C_") + dw("0144h", "00106", "4401", "D_") +
                         dw("0145h", "00108", "4501", "E_") + dw("0146h", "0010A", "4601", "F_") +
                         db("8   DUP(07h)", "0010C")),
        listing_row("word_table_up_to_label",
                     std::string("\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\x07\0\x08", 16), {"-X10A"},
                     dw("0100h", "00100", "0001", "__") + dw("0200h", "00102", "0002", "__") +
                         dw("0300h", "00104", "0003", "__") + dw("0400h", "00106", "0004", "__") +
                         dw("0500h", "00108", "0005", "__") + dw("0600h", "0010A", "0006", "__", "X0010A") +
                         dw("0700h", "0010C", "0007", "__") + dw("0800h", "0010E", "0008", "__")),
        listing_row("word_table_cut_by_label",
                     std::string("\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\x07\0\x08", 16), {"-X10B"},
                     dw("0100h", "00100", "0001", "__") + dw("0200h", "00102", "0002", "__") +
                         dw("0300h", "00104", "0003", "__") + dw("0400h", "00106", "0004", "__") +
                         dw("0500h", "00108", "0005", "__") + db("00h", "0010A") +
                         dw("0006h", "0010B", "0600", "__", "X0010B") + dw("0007h", "0010D", "0700", "__") +
                         db("08h", "0010F")),
        listing_row("no_dups_option", times(10, '\0'), {"-D"},
                     dw("0000h", "00100", "0000", "__") + dw("0000h", "00102", "0000", "__") +
                         dw("0000h", "00104", "0000", "__") + dw("0000h", "00106", "0000", "__") +
                         dw("0000h", "00108", "0000", "__"))),
    test_support::case_name);

// Label options use listing addresses: with origin 100h, -W102 means offset 2. When -X2 is read
// before -HP100, offset 2 is kept and shown as X00102. -E names the last byte listed, so -B102
// with -E104 takes three bytes, CDE. In the row with -Y115, 14 bytes come before Hello at 10Eh,
// two more follow it at 113h, and the word 0105h at 115h is printed as Offset X00105. Literals
// such as "\x01\x02" "AB" are split because the hex escape would otherwise take A and B as further
// digits.
INSTANTIATE_TEST_SUITE_P(
    Labels, DataListing,
    ::testing::Values(
        listing_row("w_label_makes_a_word", "\x01\x02" "AB", {"-W102"},
                     dw("0201h", "00100", "0102", "__") + dw("4241h", "00102", "4142", "AB", "W00102")),
        listing_row("y_label_is_named_w_with_offset", "\x01\x02\x34\x12", {"-Y102"},
                     dw("0201h", "00100", "0102", "__") + dw("Offset X01234", "00102", "3412", "4_", "W00102")),
        listing_row("x_label_names_a_text", "\x01\x02" "AB", {"-X102"},
                     dw("0201h", "00100", "0102", "__") + db(quoted("AB"), "00102", "", "X00102")),
        listing_row("first_label_of_a_location_stays", "\x01\x02" "AB", {"-W102", "-X102"},
                     dw("0201h", "00100", "0102", "__") + dw("4241h", "00102", "4142", "AB", "W00102")),
        listing_row("x_label_passed_over_in_mode_2", "ABCD", {"-X102", "-A2"},
                     dw("4241h", "00100", "4142", "AB") + dw("4443h", "00102", "4344", "CD")),
        listing_row("long_text_up_to_w_label", sixty.substr(0, 30) + "\x01\x02", {"-W11E"},
                     long_text(sixty.substr(0, 30), "00100") + dw("0201h", "0011E", "0102", "__", "W0011E")),
        listing_row("label_on_a_long_text", "\x01\x02" + sixty.substr(0, 30), {"-X102"},
                     dw("0201h", "00100", "0102", "__") + long_text(sixty.substr(0, 30), "00102", "X00102")),
        // The origin in force when an option is read converts it; labels
        // are named with the final origin.
        listing_row("origin_after_label", mz("\x01\x02" "AB"), {"-X2", "-HP100"},
                     dw("0201h", "00100", "0102", "__") + db(quoted("AB"), "00102", "", "X00102")),
        // Read with the origin 100h, the label lies below it: after the end.
        listing_row("label_below_origin_after_end", "\x01\x02" "AB", {"-X2", "-HP0"},
                     dw("0201h", "00000", "0102", "__") + db(quoted("AB"), "00002")),
        // A label at the end marker's place leaves the marker, which ends the walk.
        listing_row("label_at_end_marker", times(32, '\0'), {"-E10F", "-X111"}, db("16  DUP(00h)", "00100")),
        // Labels before the region's start name no line: the first line is
        // at another location, and an Offset operand of that name would be
        // assembled to the wrong value.
        listing_row("labels_before_region_start_dropped",
                     "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E" "Hello\x90\x91\x05\x01",
                     {"-B10E", "-X105", "-W107", "-Y115"},
                     db(quoted("Hello"), "0010E") + dw("9190h", "00113", "9091", "__") +
                         dw("Offset X00105", "00115", "0501", "__", "W00115")),
        listing_row("region_begin_and_end", "ABCDEFGH\x01\x02", {"-B102", "-E104"},
                     db(quoted("CDE"), "00102")),
        listing_row("origin_changed_after_end", "ABCDEFGH\x01\x02", {"-E104", "-HP0"},
                     db(quoted("ABCDE"), "00000")),
        listing_row("end_before_begin_runs_to_image_end", "ABCDEFGH", {"-B104", "-E102"},
                     db(quoted("EFGH"), "00104")),
        listing_row("end_past_image_runs_to_image_end", "ABCD", {"-B101", "-E200"}, db(quoted("BCD"), "00101")),
        listing_row("begin_past_image_starts_at_0", "ABCD", {"-B200"}, db(quoted("ABCD"), "00100"))),
    test_support::case_name);

// The same ten bytes, five words that share their first byte, are a word table in mode 0 and ten
// separate items in mode 3. Mode 1 gives each byte its own line but leaves a table as words. Mode
// 2 pairs the bytes, so the third byte of ABC is left over as a DB. Mode 4 turns each whole word
// into an offset name of five digits: bytes 78 A6 are A678h, hence X0A678, and the odd last byte
// stays a DB. With -A5 the text ABC comes out whole, as without the option.
INSTANTIATE_TEST_SUITE_P(
    Modes, DataListing,
    ::testing::Values(
        listing_row("mode_1_all_bytes", "Hi\x01\x02", {"-A1"},
                     db(quoted("H"), "00100", "48") + db(quoted("i"), "00101", "69") + db("01h", "00102") +
                         db("02h", "00103")),
        listing_row("mode_1_keeps_word_tables", std::string("\0\x01\0\x02\0\x03\0\x04\0\x05", 10), {"-A1"},
                     dw("0100h", "00100", "0001", "__") + dw("0200h", "00102", "0002", "__") +
                         dw("0300h", "00104", "0003", "__") + dw("0400h", "00106", "0004", "__") +
                         dw("0500h", "00108", "0005", "__")),
        listing_row("mode_2_odd_length", "ABC", {"-A2"},
                     dw("4241h", "00100", "4142", "AB") + db(quoted("C"), "00102", "43")),
        listing_row("mode_3_no_word_tables", "A\x01" "A\x02" "A\x03" "A\x04" "A\x05", {"-A3"},
                     db(quoted("A"), "00100") + db("01h", "00101") + db(quoted("A"), "00102") + db("02h", "00103") +
                         db(quoted("A"), "00104") + db("03h", "00105") + db(quoted("A"), "00106") +
                         db("04h", "00107") + db(quoted("A"), "00108") + db("05h", "00109")),
        listing_row("mode_0_same_bytes_as_table", "A\x01" "A\x02" "A\x03" "A\x04" "A\x05", {},
                     dw("0141h", "00100", "4101", "A_") + dw("0241h", "00102", "4102", "A_") +
                         dw("0341h", "00104", "4103", "A_") + dw("0441h", "00106", "4104", "A_") +
                         dw("0541h", "00108", "4105", "A_")),
        listing_row("mode_4_offsets", "\x34\x12\x78\xA6\x01", {"-A4"},
                     dw("Offset X01234", "00100", "3412", "4_") + dw("Offset X0A678", "00102", "78A6", "x_") +
                         db("01h", "00104")),
        listing_row("mode_digit_out_of_range_ignored", "ABC", {"-A5"}, db(quoted("ABC"), "00100"))),
    test_support::case_name);

TEST(DataListing, DataSegmentAndBaseSegmentInComments)
{
    // The 200h bytes of 01 are 20h paragraphs, exactly what -DS20 skips. If the option had no
    // effect, they would appear as runs ahead of the sixteen zeros.
    const std::string image = std::string(0x200, '\x01') + std::string(16, '\0') + "AB";
    // The label option counts from the start of the data segment, so -X10 falls on AB, just after
    // the sixteen zeros. The address in the comment adds the segment number as it is, not
    // multiplied by 16: 20h + 10h = 30h. The label's name carries the plain offset, 00010.
    test_support::program_run run = list(mz(image), {"-DS20", "-X10"}, "PROG.EXE");
    EXPECT_EQ(visible(run.out),
              visible(framed(db("16  DUP(00h)", "00020") + db(quoted("AB"), "00030", "", "X00010"))));
    // The base segment is taken off that sum: 20h - 20h + 10h = 10h. The label's name does not
    // depend on it and stays X00010.
    run = list(mz(image), {"-DS20", "-X10", "-BS20"}, "PROG.EXE");
    EXPECT_EQ(visible(run.out),
              visible(framed(db("16  DUP(00h)", "00000") + db(quoted("AB"), "00010", "", "X00010"))));
}

TEST(DataListing, MzHeaderSizeIsUnsignedParagraphs)
{
    test_support::mz_file f;
    // The value 80h has the top bit of its byte set. Taken as a signed byte it would mean -128
    // paragraphs; unsigned it is 128 * 16 = 2048 bytes, and the image begins right at Text.
    f.header_paras = 0x80;  // 2048 bytes
    f.image = "Text";
    test_support::program_run run = list(f.bytes(), {}, "PROG.EXE");
    // Without options an MZ program is numbered from 0, not from the 100h at which the FILE.BIN
    // rows begin.
    EXPECT_EQ(visible(run.out), visible(framed(db(quoted("Text"), "00000"))));
}

// A data segment beyond the image puts every stretch limit past its end:
// the image is read once, and nothing beyond it.
TEST(DataListing, DataSegmentPastImageReadsOnlyTheImage)
{
    test_support::program_run run = list(mz(std::string(32, '\0')), {"-DS10", "-X5"}, "PROG.EXE");
    // The segment would begin at 10h * 16 = 100h, past the 32 bytes of the image, yet the listing
    // starts at the image's first byte. Relative to the segment that byte is at -100h; adding the
    // segment number 10h gives -F0h, which is FFFFFF10 in 32 unsigned bits. The label would lie at
    // image offset 105h, so no line carries it.
    EXPECT_EQ(visible(run.out), visible(framed(db("32  DUP(00h)", "FFFFFF10"))));
    EXPECT_EQ(run.status, 0);
}

TEST(DataListing, TabCompressionKeepsQuotedSpaces)
{
    // The program is run directly and without -T, so the expected text below also fixes the tab
    // spacing it uses when none is given.
    test_support::program_run run =
        test_support::run_program("vx4data", {"FILE.BIN"}, test_support::file_map{{"FILE.BIN", "A    B\x01\x02"}});
    // With tab stops at multiples of eight, DB stands in column 8 and its operand in column 16.
    // The quoted text fills columns 16 to 23, so two tabs reach the comment in column 40, while
    // the five characters of 0201h need three. The text is six bytes long, which puts the word at
    // 106h.
    EXPECT_EQ(visible(run.out),
              visible(framed_tabs("\tDB\t\"A    B\"\t\t;00100\t\n\tDW\t0201h\t\t\t;00106\t0102\t\t    __\n")));
}

// Each line of a listing at tab spacing 1 to 9 is the line of the listing
// without compression, compressed by the frame's quote-aware rule: over
// every kind of item (words that show spaces and quotes among them), where
// the comment's address grows from five digits to six, and on lines whose
// label field or long text puts the comment elsewhere.
TEST(DataListing, EveryTabSpacingCompressesTheUncompressedLines)
{
    // The fixed seed keeps the bytes the same from run to run, so a failure can be repeated and
    // the ASSERTs on the listing's addresses and labels stay meaningful.
    test_support::random_words rng(29);
    std::string bytes;
    // Random bytes alone would seldom form these items: a text ended by '$', spaces beside a
    // quote, nine zeros and thirty letters that are long enough for runs, and five words with an
    // equal first byte for a table.
    const std::string pieces[] = {"Hello, world$", "A  \"B", std::string(9, '\0'), "\x01 \x02\"", "  ",
                                  std::string(30, 'x'), "\xA0\xA1", "\x01\x02\x01\x07\x01\x09\x01\x0B\x01\x0D"};
    // At least 300h bytes are needed: from origin FFE00h the address reaches 100000h at offset
    // 200h, and lines must stand on both sides of that point.
    while (bytes.size() < 0x300) {
        if (rng() % 3 == 0)
            bytes += pieces[rng() % std::size(pieces)];
        else
            bytes += static_cast<char>(rng() % 256);
    }
    // Code origin 0FFE00h: the addresses pass 0FFFFFh halfway; two labels.
    const std::vector<std::string> options = {"-HPFFE00", "-WFFE40", "-XFFFF0"};
    std::vector<std::string> lines;
    {
        test_support::program_run plain = list(bytes, options);
        ASSERT_EQ(plain.status, 0);
        // These three checks prove that the hard cases really occur: a line exactly at 100000h and
        // both labels. An item that straddled offset 200h would leave the first one out, so a
        // change to the seed or the pieces can stop the test here.
        ASSERT_NE(plain.out.find(";100000"), std::string::npos);
        ASSERT_NE(plain.out.find("WFFE40"), std::string::npos);
        ASSERT_NE(plain.out.find("XFFFF0"), std::string::npos);
        std::string line;
        // A line is stored when its '\n' arrives. Text after the last '\n' would be dropped, so
        // the comparison relies on the listing ending with one.
        for (char c : plain.out) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
    }
    for (int16_t tab = 1; tab <= 9; ++tab) {
        std::string expected;
        // The line is taken as a copy, so the stored lines stay uncompressed for the next tab
        // spacing.
        for (std::string line : lines) {
            expected += test_support::entab_reference(line, tab, true) + "\n";
        }
        std::vector<std::string> args = options;
        // The input file has to come first, ahead of the options. Inserting both words at the
        // front leaves the origin before the two labels, which are converted with the origin in
        // force when they are read.
        args.insert(args.begin(), {"FILE.BIN", "-T" + std::to_string(tab)});
        test_support::program_run run = test_support::run_program("vx4data", args, {{"FILE.BIN", bytes}});
        EXPECT_EQ(visible(run.out), visible(expected)) << "tab " << tab;
    }
}

// 16-byte blocks of a byte 01 and fifteen letters, over more than two
// windows of 16,383 bytes.
std::string blocks(size_t count)
{
    std::string bytes;
    // Block i begins at offset 16 * i. The literal is split after \x01 because the letters A to F
    // would otherwise be read as more digits of the escape.
    for (size_t i = 0; i < count; ++i)
        bytes += "\x01" "ABCDEFGHIJKLMNO";
    return bytes;
}

std::string hex5(uint32_t v)
{
    char text[16];
    // Five is the least number of digits, not the most: 100h gives 00100, and 100000h would give
    // all six. A 32-bit value has at most eight digits, so the buffer is large enough.
    std::snprintf(text, sizeof text, "%05X", v);
    return text;
}

// The count is the number of blocks in the whole file, not the number to list: from_block 400h
// with count 900h lists blocks 400h to 8FFh. An equal or larger from_block gives an empty body.
std::string blocks_listing(uint32_t from_block, uint32_t count, uint32_t origin)
{
    std::string body;
    for (uint32_t b = from_block; b < count; ++b) {
        // A block takes two lines, since the byte 01 ends the text before it. With origin 100h,
        // block 2 has its byte at 00120 and its fifteen letters at 00121.
        body += db("01h", hex5(b * 16 + origin));
        body += db(quoted("ABCDEFGHIJKLMNO"), hex5(b * 16 + 1 + origin));
    }
    return body;
}

TEST(DataListing, FileLargerThanTwoWindows)
{
    // The 2600 blocks are 41,600 bytes, and two windows hold 32,766. Neither 16,383 nor 32,766 is
    // a multiple of 16, so both window ends fall inside a block's text, which must still come out
    // as one item.
    test_support::program_run run = list(blocks(2600));
    EXPECT_EQ(visible(run.out), visible(framed(blocks_listing(0, 2600, 0x100))));
}

// A start one window past the empty window's end, and a start on the last
// byte of a 16,384-byte block: both are read as they stand in the file.
TEST(DataListing, StartsAtWindowSeams)
{
    for (uint32_t start : {0x3FFFu, 0x7FFFu}) {
        // The option takes an address, not a file offset, so the origin is added: start 3FFFh
        // becomes -B040FF.
        test_support::program_run run = list(blocks(0x900), {"-B" + hex5(start + 0x100)});
        // Both starts are 15 more than a multiple of 16, so the first item is the last letter of a
        // block, O, alone. Whole blocks follow: (3FFFh + 1) / 16 = 400h is the first of them. A
        // file of 900h blocks is 9000h bytes long, enough to go on past 7FFFh.
        EXPECT_EQ(visible(run.out), visible(framed(db(quoted("O"), hex5(start + 0x100)) +
                                                   blocks_listing((start + 1) / 16, 0x900, 0x100))))
            << "start " << start;
    }
}

}  // namespace
