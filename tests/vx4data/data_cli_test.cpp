// The data extractor's command line and command file: usage, every error
// it ends with, the once rules of both sources, output naming and appending,
// the printer, and the command file's name and lines.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data_fixtures.h"
#include "extraction.h"
#include "tests/support/scratch_dir.h"

using namespace data_test;
using test_support::file_map;
using test_support::run_program;
using test_support::visible;

namespace {

// PROG.BIN holds "AB": one text line, written with tab compression at 8.
const std::string prog = "AB";
// Tab stops fall every 8 columns. The empty label takes one tab to column 8, DB one to 16, and the
// four characters of "AB" in quotes end at 20, so three tabs (24, 32, 40) reach the comment. The
// two blanks after ;00100 run from 46 to 48 and become the last tab. The location is 00100 for the
// first byte because the origin is 100h unless -HP changes it.
const std::string prog_listing = framed_tabs("\tDB\t\"AB\"\t\t\t;00100\t\n");
// The listing under -HP0. Many rows use it as proof that an option was read, since only the
// location differs from the default listing.
const std::string prog_at_0 = framed_tabs("\tDB\t\"AB\"\t\t\t;00000\t\n");

using test_support::cli_case;

using DataCommandLine = test_support::case_table<cli_case>;

// One body serves all the tables below, so a new case is a new row. A row gives the arguments, the
// files present beforehand, the expected output and error texts, the exit status and the files
// expected afterwards.
TEST_P(DataCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case(GetParam());
}

// The name is in upper case while most rows type prog.bin, so those rows also depend on the lookup
// ignoring case.
const file_map with_prog{{"PROG.BIN", prog}};

file_map prog_and(const std::string& name, const std::string& bytes)
{
    file_map files = with_prog;
    files[name] = bytes;
    return files;
}

// The program name counts as word 1 and the input file as word 2, so the first option is word 3.
// Rows expect this text on standard output, with only the error prefix on the error stream.
std::string bad_word(int n) { return "Invalid command line argument: " + std::to_string(n) + ".\n"; }
// Numbering starts at 2 for the first option line, and comments and empty lines are not counted:
// in "; comment", "", "-Q" the bad line is 2. Unlike the command line's message, this one goes
// whole to the error stream.
std::string bad_line(int n) { return err_prefix + "Invalid command file line: " + std::to_string(n) + "\n"; }

// A bad first word gives the usage text with status 1, while --help gives it with one more line
// end and status 0. A leading slash does not by itself make an option: /X gets the usage text, but
// /nonexistent/prog.bin is tried as a file and reported in upper case.
INSTANTIATE_TEST_SUITE_P(
    Usage, DataCommandLine,
    ::testing::Values(
        cli_case{"no_argument", "vx4data", {}, {}, "", usage, "", 1, {}},
        cli_case{"dash_first", "vx4data", {"-D"}, with_prog, "", usage, "", 1, {}},
        cli_case{"slash_first", "vx4data", {"/X", "PROG.BIN"}, with_prog, "", usage, "", 1, {}},
        cli_case{"backslash_first", "vx4data", {"\\X"}, with_prog, "", usage, "", 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", "vx4data", {"--help", "prog.bin"}, with_prog, "", usage + "\n", "", 0, {}},
        cli_case{"version", "vx4data", {"--version"}, {}, "", test_support::program_texts_of("vx4data").version, "", 0, {}},
        cli_case{"other_long_word", "vx4data", {"--HELP"}, {}, "", usage, "", 1, {}},
        cli_case{"help_after_the_name_is_an_option", "vx4data", {"prog.bin", "--help"}, with_prog, "", bad_word(3), err_prefix, 1,
                 {}},
        cli_case{"absolute_path_is_a_name", "vx4data", {"/nonexistent/prog.bin"}, {}, "",
                 "Can't open input file: /NONEXISTENT/PROG.BIN.\n", "", 1, {}}),
    test_support::case_name);

// A repeated option is reported at its second use, word 4 in these rows, except -BS, which is
// reported one lower, at 3. Marks can be shared: -O uses up -P, and a bare -B uses up a later
// -B100. Lengths are tested just past the limit: 4092 characters plus ".DAT" make 4096, one over
// 4095. An existing output file stops -O even if its name differs only in case.
INSTANTIATE_TEST_SUITE_P(
    Errors, DataCommandLine,
    ::testing::Values(
        cli_case{"missing_input", "vx4data", {"nope.bin"}, {}, "", "Can't open input file: NOPE.BIN.\n", "", 1, {}},
        // The input is opened before any option is read.
        cli_case{"missing_input_before_bad_option", "vx4data", {"nope.bin", "-Q"}, {}, "",
                 "Can't open input file: NOPE.BIN.\n", "", 1, {}},
        cli_case{"unknown_letter", "vx4data", {"prog.bin", "-Q"}, with_prog, "", bad_word(3), err_prefix, 1, {}},
        cli_case{"switch_alone", "vx4data", {"prog.bin", "extra", "/"}, with_prog, "", bad_word(4), err_prefix, 1, {}},
        cli_case{"digit_as_letter", "vx4data", {"prog.bin", "-1"}, with_prog, "", bad_word(3), err_prefix, 1, {}},
        cli_case{"repeat", "vx4data", {"prog.bin", "-D", "-D"}, with_prog, "", bad_word(4), err_prefix, 1, {}},
        cli_case{"repeat_across_case", "vx4data", {"prog.bin", "-t4", "\\T5"}, with_prog, "", bad_word(4), err_prefix, 1, {}},
        cli_case{"base_segment_repeat_one_lower", "vx4data", {"prog.bin", "-BS10", "-BS20"}, with_prog, "", bad_word(3),
                 err_prefix, 1, {}},
        cli_case{"bare_begin_uses_up_the_option", "vx4data", {"prog.bin", "-B", "-B100"}, with_prog, "", bad_word(4),
                 err_prefix, 1, {}},
        cli_case{"output_and_printer_share_a_mark", "vx4data", {"prog.bin", "-O", "-P"}, with_prog, "", bad_word(4),
                 err_prefix, 1, {}},
        cli_case{"h_without_p", "vx4data", {"prog.bin", "-H100"}, with_prog, "", bad_word(3), err_prefix, 1, {}},
        cli_case{"mode_digit_repeat", "vx4data", {"prog.bin", "-A2", "-A0"}, with_prog, "", bad_word(4), err_prefix, 1, {}},
        cli_case{"option_word_too_long", "vx4data", {"prog.bin", "-O" + std::string(4096, 'X')}, with_prog, "", bad_word(3),
                 err_prefix, 1, {}},
        cli_case{"input_name_too_long", "vx4data", {std::string(4096, 'p')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4096, 'p') + "\n", 1, {}},
        cli_case{"output_name_too_long", "vx4data", {"prog.bin", "-O" + std::string(4092, 'x')}, with_prog, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'X') + ".DAT\n", 1,
                 {}},
        cli_case{"output_exists", "vx4data", {"prog.bin", "-O"}, prog_and("PROG.DAT", "keep"), "", "",
                 err_prefix + "Output file already exists: PROG.DAT\n", 1, {}},
        cli_case{"output_exists_in_other_case", "vx4data", {"prog.bin", "-Oout"}, prog_and("out.dat", "keep"), "", "",
                 err_prefix + "Output file already exists: OUT.DAT\n", 1, {}},
        cli_case{"output_cannot_be_created", "vx4data", {"prog.bin", "-Onodir/x"}, with_prog, "",
                 "Can't open output file: NODIR/X.DAT.\n", err_prefix, 1, {}}),
    test_support::case_name);

// -O without a name drops the input's directory (work/prog.bin gives PROG.DAT), while -A keeps it
// (work/PROG.DAT). Given extensions are replaced by DAT. Named -A may be repeated and the last
// name wins, so only X.DAT appears. -A2 is a mode and not a name, so the listing stays on standard
// output, and the bytes 41h 42h are read low byte first as 4241h. The empty out/keep is there so
// that the directory exists.
INSTANTIATE_TEST_SUITE_P(
    Options, DataCommandLine,
    ::testing::Values(
        cli_case{"lookup_ignores_case", "vx4data", {"PROG.BIN"}, {{"prog.bin", prog}}, "", prog_listing, "", 0, {}},
        cli_case{"words_without_prefix_ignored", "vx4data", {"prog.bin", "extra", std::string(200, 'w')}, with_prog, "",
                 prog_listing, "", 0, {}},
        cli_case{"ignored_letters_repeatable", "vx4data", {"prog.bin", "-C", "-Lxyz", "-M", "-N", "-U", "-V", "-Z", "-C"},
                 with_prog, "", prog_listing, "", 0, {}},
        cli_case{"lower_case_options", "vx4data", {"prog.bin", "-hp0", "-t0"}, with_prog, "",
                 framed(db(quoted("AB"), "00000")), "", 0, {}},
        cli_case{"bare_tab_option_keeps_8", "vx4data", {"prog.bin", "-T", "-hp0"}, with_prog, "", prog_at_0, "", 0, {}},
        cli_case{"output_default_name", "vx4data", {"work/prog.bin", "-o"}, {{"work/prog.bin", prog}}, "", "", "", 0,
                 {{"PROG.DAT", prog_listing}}},
        cli_case{"output_name_extension_replaced", "vx4data", {"prog.bin", "-Ofoo.txt"}, with_prog, "", "", "", 0,
                 {{"FOO.DAT", prog_listing}}},
        cli_case{"output_into_directory", "vx4data", {"prog.bin", "-Oout/list"}, prog_and("out/keep", ""), "", "", "", 0,
                 {{"out/LIST.DAT", prog_listing}}},
        cli_case{"append_to_existing", "vx4data", {"prog.bin", "-A"}, prog_and("PROG.DAT", "old\n"), "", "", "", 0,
                 {{"PROG.DAT", "old\n" + prog_listing}}},
        cli_case{"append_keeps_directory", "vx4data", {"work/prog.bin", "-A"}, {{"work/prog.bin", prog}}, "", "", "", 0,
                 {{"work/PROG.DAT", prog_listing}}},
        cli_case{"append_named_and_repeated", "vx4data", {"prog.bin", "-Ay.txt", "-AX.LST"}, with_prog, "", "", "", 0,
                 {{"X.DAT", prog_listing}}},
        cli_case{"mode_digit_stays_on_console", "vx4data", {"prog.bin", "-A2", "-T0"}, with_prog, "",
                 framed(dw("4241h", "00100", "4142", "AB")), "", 0, {}}),
    test_support::case_name);

// Options already on the command line win, and their repeats in the file raise no error; -BS is
// the exception, where the file's value counts: 100h - 20h = E0h. A file's -A also overrides the
// command line's -O. Several rows plant a -Q in a command file that must not be read, so reading
// it would fail the row. A bare -I is an error in PROG.ARG but passes in SET.ARG, where the
// command line has already given -I. The longest line is 4 + 95 = 99 characters before its CR LF.
INSTANTIATE_TEST_SUITE_P(
    CommandFile, DataCommandLine,
    ::testing::Values(
        cli_case{"bad_line_counts_option_lines", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "; comment\n\n-Q\n"), "", "",
                 bad_line(2), 1, {}},
        cli_case{"label_without_digits_is_valid", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-X\n-HP0\n"), "", prog_at_0,
                 "", 0, {}},
        cli_case{"command_line_wins", "vx4data", {"prog.bin", "-D", "-HP0"}, prog_and("PROG.ARG", "-D\n-D\n-HP200\n"), "",
                 prog_at_0, "", 0, {}},
        cli_case{"repeat_in_file", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "D\n-D\n"), "", "", bad_line(3), 1, {}},
        cli_case{"every_prefix_passed_over_in_file", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "/t0\n\\HP0\n"), "",
                 framed(db(quoted("AB"), "00000")), "", 0, {}},
        cli_case{"output_and_printer_in_file", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-O\n-P\n"), "", "", bad_line(3), 1,
                 {}},
        cli_case{"leading_blank_is_invalid", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "  -D\n"), "", "", bad_line(2), 1, {}},
        cli_case{"bare_i_in_file_is_invalid", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-I\n"), "", "", bad_line(2), 1, {}},
        cli_case{"named_i_in_file_has_no_effect", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-Inothing\n-HP0\n"), "",
                 prog_at_0, "", 0, {}},
        cli_case{"file_base_segment_wins", "vx4data", {"prog.bin", "-BS10"}, prog_and("PROG.ARG", "-BS20\n"), "",
                 framed_tabs("\tDB\t\"AB\"\t\t\t;000E0\t\n"), "", 0, {}},
        cli_case{"last_line_without_end", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-T0\n-HP0"), "",
                 framed(db(quoted("AB"), "00000")), "", 0, {}},
        cli_case{"dos_line_ends", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-Oout\r\n"), "", "", "", 0,
                 {{"OUT.DAT", prog_listing}}},
        // The longest line fits with its CR LF line end; a lone CR is part of the line.
        cli_case{"longest_line_with_dos_end", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-HP0" + std::string(95, ' ') + "\r\n"), "",
                 prog_at_0, "", 0, {}},
        cli_case{"lone_cr_joins_the_line", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-T0\r-HP0\n"), "",
                 framed(db(quoted("AB"), "00100")), "", 0, {}},
        cli_case{"line_too_long", "vx4data", {"prog.bin"}, prog_and("PROG.ARG", "-HP0\n-O" + std::string(4096, 'x') + "\n"), "",
                 "", bad_line(3), 1, {}},
        cli_case{"long_comment_passed_over", "vx4data", {"prog.bin"},
                 prog_and("PROG.ARG", ";" + std::string(300, 'x') + "-Q\n-HP0\n"), "", prog_at_0, "", 0, {}},
        cli_case{"labels_from_file", "vx4data", {"prog.bin", "-T0"}, prog_and("PROG.ARG", "X101\n"), "",
                 framed(db(quoted("A"), "00100") + db(quoted("B"), "00101", "", "X00101")), "", 0, {}},
        cli_case{"append_in_file_overrides_output", "vx4data", {"prog.bin", "-Oout"}, prog_and("PROG.ARG", "-Aapp\n"), "", "",
                 "", 0, {{"APP.DAT", prog_listing}}},
        // The command file is looked for in the current directory.
        cli_case{"file_named_after_input", "vx4data", {"work/prog.bin"},
                 {{"work/prog.bin", prog}, {"work/PROG.ARG", "-Q\n"}, {"prog.arg", "-HP0\n"}}, "", prog_at_0, "", 0,
                 {}},
        cli_case{"bare_i_skips_the_file", "vx4data", {"prog.bin", "-I"}, prog_and("PROG.ARG", "-Q\n"), "", prog_listing, "", 0,
                 {}},
        cli_case{"i_names_the_file", "vx4data", {"prog.bin", "-Icfg/set.txt"},
                 {{"PROG.BIN", prog}, {"PROG.ARG", "-Q\n"}, {"SET.ARG", "-HP0\n-I\n"}}, "", prog_at_0, "", 0, {}},
        cli_case{"named_file_missing", "vx4data", {"prog.bin", "-Icfg/set"}, with_prog, "",
                 "Can't open input file: CFG/SET.ARG.\n", "", 1, {}},
        cli_case{"double_dot_stays", "vx4data", {"a..b"}, {{"A..B", prog}, {"A..B.ARG", "-HP0\n"}}, "", prog_at_0, "", 0, {}}),
    test_support::case_name);

// The expected tabs come from -T4 in the command file: from column 20, where the quoted text ends,
// five stops (24 to 40) lead to the comment. When the printer cannot be opened, the message names
// PRINTER and goes to standard output, as for an output file that cannot be created.
INSTANTIATE_TEST_SUITE_P(
    Printer, DataCommandLine,
    ::testing::Values(
        // -P leaves the tab spacing alone.
        test_support::with_spooler(
            {"listing_goes_to_the_spooler", "vx4data", {"prog.bin", "-P"}, prog_and("PROG.ARG", "-T4\n"), "", "", "", 0,
             {{"printed.txt", "_DATA\tSEGMENT PARA PUBLIC 'DATA'\nASSUME\tDS:_DATA\n\n\n"
                              "\t\tDB\t\t\"AB\"\t\t\t\t\t;00100\t\n\n\n_DATA\tENDS\n\t\tEND\n"}}},
            test_support::spooler_to_file),
        test_support::with_spooler({"missing_spooler_is_an_output_error", "vx4data", {"prog.bin", "-P"}, with_prog, "",
                                    "Can't open output file: PRINTER.\n", err_prefix, 1, {}},
                                   "")),
    test_support::case_name);

// In-process runs for the write failures: the streams are the test's own.
struct in_process {
    // Left empty, so a read from it meets the end at once. The tool's streams refer to these
    // members, so the object must outlive them.
    std::istringstream in;
    std::ostringstream err;
};

TEST(DataWriteFailure, ConsoleOnAFullDevice)
{
    test_support::scratch_dir dir(true);
    // A run of equal bytes would shrink to a single DUP line; with -D below it is written out,
    // which makes the listing long.
    dir.write("PROG.BIN", std::string(4000, '\x01'));
    // On Linux this device opens normally and then refuses every write for lack of space, so the
    // failure comes while writing and not at opening.
    std::ofstream full("/dev/full");
    // Without this check, a system lacking the device would hand over a stream that had failed
    // from the start, and the test could pass for the wrong reason.
    ASSERT_TRUE(full.is_open());
    in_process p;
    frame::tool_streams io{p.in, full, p.err, nullptr};
    EXPECT_EQ(vx4data::run({"vx4data", "prog.bin", "-D"}, io), 1);
    // The name after "Writing to: " is empty because the listing goes to the console stream and no
    // output file was named.
    EXPECT_EQ(p.err.str(), banner + err_prefix + "Writing to: \n");
}

TEST(DataWriteFailure, AppendedFileOnAFullDevice)
{
    test_support::scratch_dir dir(true);
    dir.write("PROG.BIN", prog);
    // The link makes a named output file whose writes fail. It needs -A, since -O refuses a file
    // that exists, and it bears the upper-case name that -Aout leads to.
    std::filesystem::create_symlink("/dev/full", dir.path() / "OUT.DAT");
    in_process p;
    std::ostringstream out;
    frame::tool_streams io{p.in, out, p.err, nullptr};
    // The listing is only a few lines and may sit in a buffer until the end, so a failure that
    // shows up as late as the final flush must still give status 1.
    EXPECT_EQ(vx4data::run({"vx4data", "prog.bin", "-Aout"}, io), 1);
    // With an output file named, nothing of the listing may fall back to the console.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(p.err.str(), banner + err_prefix + "Writing to: OUT.DAT\n");
}

}  // namespace
