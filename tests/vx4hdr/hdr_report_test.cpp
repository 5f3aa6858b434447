// The header lines: worked values, both warnings, the segment rule, bytes
// beyond the end of the file, and the report's streams in-process.
#include <gtest/gtest.h>

#include <sstream>

#include "header_report.h"
#include "hdr_fixtures.h"
#include "tests/support/scratch_dir.h"

using test_support::mz_file;
using test_support::run_program;
using test_support::visible;

namespace {

std::string report_of(const std::string& bytes, std::vector<std::string> extra = {})
{
    std::vector<std::string> args{"prog"};
    args.insert(args.end(), extra.begin(), extra.end());
    test_support::program_run run = run_program("vx4hdr", args, {{"PROG.EXE", bytes}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, hdr_test::banner);
    return run.out;
}

TEST(HdrReport, WorkedValuesOnTheConsole)
{
    EXPECT_EQ(visible(report_of(hdr_test::worked_file().bytes())), visible(hdr_test::worked_report));
}

// A segment with its top bit set counts as negative: FFF0h is -10h paragraphs, or -100h bytes, so
// FFF0:0100 is address 0 and the stack base prints as FFFFFF00h. The two newlines at the end of
// the stack text also prove that no stack warning follows.
TEST(HdrReport, NegativeSegmentsFollowTheSegmentRule)
{
    mz_file f = hdr_test::worked_file();
    f.init_cs = 0xFFF0;
    f.init_ip = 0x100;
    f.init_ss = 0xFFF0;
    f.init_sp = 0x100;
    f.reloc_count = 1;  // keeps the packed warning away
    f.reloc_table_offset = 0x1000;
    std::string r = report_of(f.bytes(), {"-X"});
    EXPECT_NE(r.find("CS:IP - Start               = FFF0:0100 - 00000h\n"), std::string::npos) << r;
    EXPECT_NE(r.find("SS:SP - Stack               = FFF0:0100 - FFFFFF00h to 00000h\n\n"),
              std::string::npos)
        << r;
}

// The second half keeps the code segment at 1 and adds a relocation; the worked report covers the
// remaining case, a zero segment without relocations.
TEST(HdrReport, PackedWarningNeedsNoRelocationsAndANonZeroCodeSegment)
{
    mz_file f = hdr_test::worked_file();
    f.init_cs = 1;
    EXPECT_NE(report_of(f.bytes()).find("Program                     = PROG.EXE\n"
                                        "***  WARNING:  File is Packed  ***\n\n"
                                        "File size"),
              std::string::npos);
    f.reloc_count = 1;
    f.reloc_table_offset = 0x1000;
    EXPECT_EQ(report_of(f.bytes(), {"-X"}).find("Packed"), std::string::npos);
}

TEST(HdrReport, StackWarningComparesUnsigned)
{
    // The warning needs a stack base strictly below the program size: 26h paragraphs are 260h
    // bytes, equal to the size, and 25h are 250h, below it. 8000h gives FFF80000h, far above 260h.
    struct stack_case {
        uint16_t ss;
        size_t image_size;
        bool warned;
    } cases[] = {
        {0x26, 0x260, false},   // stack segment right at the end of the image
        {0x25, 0x260, true},    // one paragraph inside
        {0x8000, 0x260, false}, // a negative base is a very large unsigned number
    };
    for (const stack_case& c : cases) {
        mz_file f = hdr_test::worked_file();
        f.init_ss = c.ss;
        f.image.assign(c.image_size, '\0');
        std::string r = report_of(f.bytes());
        EXPECT_EQ(r.find("***  WARNING:  Stack is Inside Program  ***\n\n") != std::string::npos, c.warned)
            << std::hex << c.ss;
    }
}

TEST(HdrReport, FileShorterThanItsHeader)
{
    // Sixteen header paragraphs but only 28 bytes in the file: the program
    // size is negative, and as an unsigned number it is above any stack base.
    mz_file f;
    f.header_paras = 0x10;
    f.init_ss = 0x8000;
    // The cut leaves the header words up to the one at 1Ah. 1Ch - 100h is -228, or FFFFFF1Ch, and
    // the base FFF80000h is below it, so the segment that passes in the stack cases warns here.
    std::string bytes = f.bytes().substr(0, 28);
    std::string r = report_of(bytes);
    EXPECT_NE(r.find("File size                   = 1Ch - 28d\n"
                     "Program size                = FFFFFF1Ch - -228d\n"
                     "Size of header              = 0100h\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("8000:0000 - FFF80000h to FFF80000h\n***  WARNING:  Stack is Inside Program"),
              std::string::npos)
        << r;
}

TEST(HdrReport, MissingHeaderBytesReadAsFF)
{
    // "MZ" and one more byte: the word at 02h reads as that byte plus FF00h,
    // every later word as FFFFh.
    std::string r = report_of(std::string("MZ\x05", 3), {"-X"});
    // The header size is FFFFh paragraphs, FFFF0h bytes, and 3 - FFFF0h is FFF00013h. The segments
    // read as -1, so FFFF:FFFF is FFFFh - 10h = FFEFh. Neither warning appears: the relocation
    // count is not zero, and the stack base FFFFFFF0h is above the program size.
    const std::string expected =
        "\n"
        "Program                     = PROG.EXE\n"
        "File size                   = 3h - 3d\n"
        "Program size                = FFF00013h - -1048557d\n"
        "Size of header              = FFFF0h\n"
        "Overlay Number              = 65535\n"
        "Checksum                    = FFFFh\n"
        "\n"
        "Code Segment                = FFFFh\n"
        "Instruction Pointer         = FFFFh\n"
        "CS:IP - Start               = FFFF:FFFF - 0FFEFh\n"
        "\n"
        "Stack Segment               = FFFFh\n"
        "Stack Offset (and size)     = FFFFh - 65535d\n"
        "SS:SP - Stack               = FFFF:FFFF - FFFFFFF0h to 0FFEFh\n"
        "\n"
        "Number of relocation items  = 65535\n"
        "First Relocation Address    = FFFFh\n";
    EXPECT_EQ(visible(r), visible(expected));
}

// Paragraphs are multiplied by 16 without being cut to 16 bits: 1000h paragraphs print five
// digits, while 20h are padded to four.
TEST(HdrReport, HeaderSizeIsInBytes)
{
    mz_file f = hdr_test::worked_file();
    f.header_paras = 0x20;
    EXPECT_NE(report_of(f.bytes()).find("Size of header              = 0200h\n"), std::string::npos);
    f.header_paras = 0x1000;
    EXPECT_NE(report_of(f.bytes()).find("Size of header              = 10000h\n"), std::string::npos);
}

TEST(HdrReport, SkipRelocationsEndsAfterTheTableOffset)
{
    mz_file f = hdr_test::worked_file();
    f.relocs = {{0, 1}};
    std::string r = report_of(f.bytes(), {"-X"});
    const std::string last = "Number of relocation items  = 1\nFirst Relocation Address    = 001Ch\n";
    // Without this check a short report would make the subtraction below wrap around and substr
    // throw.
    ASSERT_GE(r.size(), last.size());
    EXPECT_EQ(r.substr(r.size() - last.size()), last);
}

// In-process runs: the same entry that main wraps.

class scripted_keys final : public frame::keyboard {
public:
    explicit scripted_keys(std::vector<int> keys) : keys_(std::move(keys)) {}
    // Once the script is used up no key is waiting, so later lines do not pause. A read beyond the
    // end gives -1 and leaves the count alone, which keeps reads() at the number of scripted keys
    // taken.
    bool key_waiting() override { return next_ < keys_.size() && waiting_; }
    int read_key() override { return next_ < keys_.size() ? keys_[next_++] : -1; }
    bool waiting_ = true;
    size_t reads() const { return next_; }

private:
    std::vector<int> keys_;
    size_t next_ = 0;
};

struct in_process {
    std::istringstream in;
    std::ostringstream out, err;
};

TEST(HdrInProcess, ConsolePauseTakesTwoKeysAndAnExtendedKeyOneLineLater)
{
    test_support::scratch_dir dir(true);
    dir.write("PROG.EXE", hdr_test::worked_file().bytes());
    in_process s;
    // Three lines take these keys: a and b at the first, 0 at the second, K and x at the third. No
    // key is waiting after that, and the rest prints without a stop.
    scripted_keys keys({'a', 'b', 0, 'K', 'x'});
    frame::tool_streams io{s.in, s.out, s.err, &keys};
    EXPECT_EQ(vx4hdr::run({"vx4hdr", "prog"}, io), 0);
    // 'a' pauses until 'b'; 0 does not pause, its second half 'K' is read
    // after the next line and pauses until 'x'.
    EXPECT_EQ(keys.reads(), 5u);
    EXPECT_EQ(s.out.str(), hdr_test::worked_report);
}

// The buffer has no room of its own, so each character written reaches overflow, whose end-of-file
// result puts the stream in a failed state without an exception.
class failing_buf final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// The input is valid and the failure comes only from the output, so the status has to reflect the
// state of the stream. Standard output has no name to put after the colon.
TEST(HdrInProcess, LostReportIsNotASuccess)
{
    test_support::scratch_dir dir(true);
    dir.write("PROG.EXE", hdr_test::worked_file().bytes());
    failing_buf full;
    std::ostream out(&full);
    std::istringstream in;
    std::ostringstream err;
    frame::tool_streams io{in, out, err, nullptr};
    EXPECT_EQ(vx4hdr::run({"vx4hdr", "prog"}, io), 1);
    EXPECT_EQ(err.str(), hdr_test::banner + "\n\nERROR: Writing to: \n");
}

}  // namespace
