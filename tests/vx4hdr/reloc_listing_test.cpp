// The relocation listing: sorting, contents, the segment map and its
// DATA marks, filler rows, and bytes beyond the end of the file.
#include <gtest/gtest.h>

#include "hdr_fixtures.h"

using test_support::mz_file;
using test_support::run_program;
using test_support::visible;

namespace {

const std::string heading = "\n\t\t\t      Locations\t\t Contents   Segments\nRelocation Addresses:";
const std::string filler = "\n\t\t\t" + std::string(32, ' ');

std::string row(const std::string& entry, const std::string& segment = "")
{
    return "\n\t\t\t" + entry + segment;
}

// The listing part of the console report (after the table offset line).
std::string listing_of(const mz_file& f)
{
    test_support::program_run run = run_program("vx4hdr", {"prog"}, {{"PROG.EXE", f.bytes()}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, hdr_test::banner);
    size_t at = run.out.find("\n\t\t\t      Locations");
    return at == std::string::npos ? "(no listing) " + run.out : run.out.substr(at);
}

// The file of the worked relocation example.
mz_file worked_relocs()
{
    mz_file f = hdr_test::worked_file();
    f.relocs = {{0x0000, 0x000B}, {0x0000, 0x0001}, {0x0020, 0x0004}};
    f.put_word(0x0001, 0x0020).put_word(0x000B, 0x0000).put_text(0x0200, "Hello, world!\r\n$");
    return f;
}

TEST(RelocListing, WorkedExampleWholeReport)
{
    test_support::program_run run = run_program("vx4hdr", {"prog", "-O"}, {{"PROG.EXE", worked_relocs().bytes()}});
    std::string header = hdr_test::worked_report;
    header.replace(header.find("items  = 0"), 10, "items  = 3");
    const std::string expected = "VX486 (TM) - EXE File Header" + header + heading +
                                 row("1   : 0000:0001 - 00001h : 0020h", "     00000h") +
                                 row("2   : 0000:000B - 0000Bh : 0000h", "     00200h - DATA") +
                                 row("3   : 0020:0004 - 00204h : 2C6Fh", "     2C6F0h") + filler;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(visible(run.files["PROG.HDR"]), visible(expected));
}

TEST(RelocListing, IdenticalItemsAndNegativeSegmentsSort)
{
    mz_file f = hdr_test::worked_file();
    f.relocs = {{0x0001, 0x0002}, {0x8000, 0x0010}, {0x0001, 0x0002}, {0x0000, 0xFFFF}};
    EXPECT_EQ(visible(listing_of(f)),
              visible(heading +
                      // 8000:0010 lies before the image start: no bytes there.
                      row("1   : 8000:0010 - FFF80010h : FFFFh", "     00000h") +
                      // Zero bytes are text bytes.
                      row("2   : 0000:FFFF - 0FFFFh : FFFFh", "     00010h - DATA") +
                      row("3   : 0001:0002 - 00012h : 0000h", "     80000h") +
                      row("4   : 0001:0002 - 00012h : 0000h", "     FFFF0h") + filler));
}

TEST(RelocListing, MoreSegmentsThanItemsUseFillerRows)
{
    mz_file f = hdr_test::worked_file();
    f.init_cs = 0x0005;
    f.relocs = {{0x0001, 0x0009}};
    f.put_word(0x0019, 0x0003);
    // Segment 1 has eight text bytes and then a control byte; segment 3
    // starts with nine text bytes, segment 5 too but it holds the entry point.
    f.put_text(0x0010, "12345678\x01");
    f.put_text(0x0030, "abcdefghi").put_text(0x0050, "ABCDEFGHI");
    EXPECT_EQ(visible(listing_of(f)),
              visible(heading + row("1   : 0001:0009 - 00019h : 0003h", "     00010h") +
                      filler + "     00030h - DATA" + filler + "     00050h"));
}

TEST(RelocListing, TableBeyondTheEndReadsAsFF)
{
    mz_file f = hdr_test::worked_file();
    f.reloc_count = 2;
    f.reloc_table_offset = 0xFFF0;
    EXPECT_EQ(visible(listing_of(f)),
              visible(heading + row("1   : FFFF:FFFF - 0FFEFh : FFFFh", "     00000h") +
                      row("2   : FFFF:FFFF - 0FFEFh : FFFFh", "     FFFF0h") + filler));
}

TEST(RelocListing, RowNumbersGrowPastFourPlaces)
{
    mz_file f = hdr_test::worked_file();
    f.reloc_count = 10000;
    f.reloc_table_offset = 0x1C;
    f.header_paras = 0x9C6;  // the table of 40000 bytes lies inside the header
    std::string listing = listing_of(f);
    EXPECT_NE(listing.find(row("9999: 0000:0000 - 00000h : 0000h")), std::string::npos);
    EXPECT_NE(listing.find(row("10000: 0000:0000 - 00000h : 0000h")), std::string::npos);
}

}  // namespace

namespace {

TEST(RelocListing, TwoByteFileListsAllItemsOfItsMissingTable)
{
    // "MZ" alone: every header word reads FFFFh, so 65535 items are listed
    // from a table that is not there, each FFFF:FFFF with contents FFFFh.
    test_support::program_run run = run_program("vx4hdr", {"prog"}, test_support::file_map{{"PROG.EXE", "MZ"}});
    EXPECT_EQ(run.status, 0);
    const std::string item = row("1   : FFFF:FFFF - 0FFEFh : FFFFh", "     FFFF0h");
    EXPECT_NE(run.out.find(heading + item + row("2   : FFFF:FFFF - 0FFEFh : FFFFh") + "\n"), std::string::npos);
    const std::string last = row("65535: FFFF:FFFF - 0FFEFh : FFFFh") + filler;
    ASSERT_GE(run.out.size(), last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last);
}

}  // namespace
