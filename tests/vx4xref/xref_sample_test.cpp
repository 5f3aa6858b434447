// The sample listing of the README's example and its cross-reference.
#include <gtest/gtest.h>

#include <fstream>

#include "xref_fixtures.h"
#include "tests/support/file_bytes.h"

namespace {

TEST(XrefSample, GreetListing)
{
    const std::string listing = test_support::read_file(VX_SAMPLES_DIR "/greet.dis");
    ASSERT_FALSE(listing.empty());
    test_support::program_run run = test_support::run_program("vx4xref", {"greet", "-T0"}, {{"GREET.DIS", listing}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, xref_test::console_end("GREET.XRF"));
    EXPECT_EQ(test_support::visible(run.files["GREET.XRF"]),
              test_support::visible(xref_test::heading("GREET.XRF", 1) +
                                    "4C00h              00019\n"
                                    "CODE2_SEG          000B0\n"
                                    "DATA_SEG           00005  000AC\n"
                                    "\n"
                                    "Print the closing text\n"
                                    "                   0002B\n"
                                    "\n"
                                    "Print the text at DS:DX\n"
                                    "                   00000\n"
                                    "\n"
                                    "Print the text that msg_ptr points at\n"
                                    "                   00020\n"
                                    "Program entry      00005\n"
                                    "msg_bye            0002B  00089\n"
                                    "msg_hello          0000A  00040\n"
                                    "msg_ptr            00021  000AA\n"
                                    "msg_second         00061  000AA\n"
                                    "print_dx           00000  0000D\n"
                                    "show_bye           0002B  000AE\n"
                                    "show_far_text      00010  00020\n"
                                    "show_vec           00015  000AE\n"
                                    "start              00005\n"));
}

// The same listing with DOS line ends gives the same report, byte for byte.
TEST(XrefSample, DosLineEndsGiveTheSameReport)
{
    const std::string listing = test_support::read_file(VX_SAMPLES_DIR "/greet.dis");
    ASSERT_FALSE(listing.empty());
    std::string dos;
    for (char c : listing)
        dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    test_support::program_run lf = test_support::run_program("vx4xref", {"greet"}, {{"GREET.DIS", listing}});
    test_support::program_run crlf = test_support::run_program("vx4xref", {"greet"}, {{"GREET.DIS", dos}});
    EXPECT_EQ(crlf.status, 0);
    EXPECT_EQ(crlf.out, lf.out);
    EXPECT_EQ(crlf.err, lf.err);
    EXPECT_EQ(test_support::visible(crlf.files["GREET.XRF"]), test_support::visible(lf.files["GREET.XRF"]));
}

}  // namespace
