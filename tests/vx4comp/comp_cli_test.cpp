// The comparator's command line: usage, options read from the last word
// back with their numbers, output naming and creation, the printer, both
// inputs, and every way the run ends.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include <sstream>

#include "comp_driver.h"
#include "comp_fixtures.h"
#include "tests/support/scratch_dir.h"

using comp_test::err_prefix;
using comp_test::file_lines;
using comp_test::normal_end;
using comp_test::opening;
using comp_test::title;
using test_support::file_map;
using test_support::run_program;
using test_support::visible;

namespace {

const file_map two_files{{"A.COM", "same bytes"}, {"B.COM", "same bytes"}};
const std::string same_report = title + file_lines("A.COM", "B.COM");

using test_support::cli_case;

using CompCommandLine = test_support::case_table<cli_case>;

TEST_P(CompCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case("vx4comp", GetParam(), opening, "");
}

std::string bad_argument(int number)
{
    return err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Usage, CompCommandLine,
    ::testing::Values(
        cli_case{"no_argument", {}, {}, comp_test::usage, "", 1, {}},
        cli_case{"option_first", {"-E", "b.com"}, two_files, comp_test::usage, "", 1, {}},
        cli_case{"option_second", {"A.EXE", "-E"}, two_files, comp_test::usage, "", 1, {}},
        cli_case{"slash_second", {"a.com", "/P"}, two_files, comp_test::usage, "", 1, {}},
        cli_case{"slash_alone_first", {"/", "b.com"}, two_files, comp_test::usage, "", 1, {}},
        cli_case{"slash_alone_second", {"a.com", "/"}, two_files, comp_test::usage, "", 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", {"--help"}, {}, comp_test::usage, "", 0, {}},
        cli_case{"version", {"--version", "b.com"}, two_files, "VX486 Disassembler Utilities\nVX4COMP Ver 1.0 - Intelligent File Comparison\n",
                 "", 0, {}},
        cli_case{"other_long_word", {"--versions"}, {}, comp_test::usage, "", 1, {}},
        cli_case{"help_second_keeps_its_rule", {"a.com", "--help"}, two_files, comp_test::usage, "", 1, {}}),
    test_support::case_name);

INSTANTIATE_TEST_SUITE_P(
    Inputs, CompCommandLine,
    ::testing::Values(
        cli_case{"identical_files", {"a.com", "b.com"}, two_files, file_lines("A.COM", "B.COM"), "", 0, {}},
        cli_case{"names_found_ignoring_case", {"A.com", "b.COM"}, {{"a.com", "x"}, {"B.com", "x"}},
                 file_lines("A.COM", "B.COM"), "", 0, {}},
        cli_case{"one_name_only", {"a.com"}, two_files, "\nFile1: A.COM\n", "Can't open input file: (None)\n", 1,
                 {}},
        cli_case{"file1_missing", {"x.com", "b.com"}, two_files, "", "Can't open input file: X.COM\n", 1, {}},
        cli_case{"file2_missing", {"a.com", "y.com"}, two_files, "\nFile1: A.COM\n",
                 "Can't open input file: Y.COM\n", 1, {}},
        cli_case{"directory_is_no_input", {"a.com", "sub"}, {{"A.COM", "x"}, {"sub/keep", ""}},
                 "\nFile1: A.COM\n", "Can't open input file: SUB\n", 1, {}}),
    test_support::case_name);

// Options are read from the last word back; the third word is option 1 and
// a repeat is reported at the earlier of the two words.
INSTANTIATE_TEST_SUITE_P(
    Options, CompCommandLine,
    ::testing::Values(
        cli_case{"word_without_prefix", {"a", "b", "c"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"word_without_prefix_right", {"a", "b", "-E", "c"}, {}, "", bad_argument(2), 1, {}},
        cli_case{"unknown_letter", {"a", "b", "-E", "-Q"}, {}, "", bad_argument(2), 1, {}},
        cli_case{"prefix_alone", {"a", "b", "/"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"e_twice_any_case", {"a", "b", "-E", "-e"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"t_twice", {"a", "b", "-T4", "-T5"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"bare_t_uses_up_t", {"a", "b", "-T", "-E", "-T3"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"start_twice", {"a", "b", "-1", "-2", "/1XYZ"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"h_without_p", {"a", "b", "-HX100"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"h_alone", {"a", "b", "-E", "-H"}, {}, "", bad_argument(2), 1, {}},
        cli_case{"hp_twice", {"a", "b", "-HP", "-E", "-hp100"}, {}, "", bad_argument(1), 1, {}},
        cli_case{"valueless_options_accepted", {"a.com", "b.com", "-HP", "-1", "-2xyz", "-Tx", "-Efoo"}, two_files,
                 file_lines("A.COM", "B.COM"), "", 0, {}},
        // The option to the right of a bad one has already created its file.
        cli_case{"right_option_took_effect", {"a", "b", "-Z", "-Oout"}, {}, "", bad_argument(1), 1,
                 {{"OUT.CMP", ""}}},
        cli_case{"bad_option_before_missing_input", {"x", "y", "-Z"}, {}, "", bad_argument(1), 1, {}}),
    test_support::case_name);

INSTANTIATE_TEST_SUITE_P(
    Output, CompCommandLine,
    ::testing::Values(
        cli_case{"default_name", {"a.com", "b.com", "-O"}, two_files, "", normal_end, 0, {{"A.CMP", same_report}}},
        cli_case{"default_name_without_directory", {"work/prog.com", "b.com", "-o"},
                 {{"work/prog.com", "x"}, {"B.COM", "x"}}, "", normal_end, 0,
                 {{"PROG.CMP", title + file_lines("WORK/PROG.COM", "B.COM")}}},
        cli_case{"default_name_backslash_directory", {"work\\prog.com", "b.com", "-O"},
                 {{"work/prog.com", "x"}, {"B.COM", "x"}}, "", normal_end, 0,
                 {{"PROG.CMP", title + file_lines("WORK\\PROG.COM", "B.COM")}}},
        cli_case{"name_extension_replaced", {"a.com", "b.com", "-Oreport.txt"}, two_files, "", normal_end, 0,
                 {{"REPORT.CMP", same_report}}},
        cli_case{"name_extension_added", {"a.com", "b.com", "/Oreport"}, two_files, "", normal_end, 0,
                 {{"REPORT.CMP", same_report}}},
        cli_case{"name_in_directory", {"a.com", "b.com", "-Oout/rep"}, {{"A.COM", "x"}, {"B.COM", "x"}, {"out/keep", ""}},
                 "", normal_end, 0, {{"out/REP.CMP", title + file_lines("A.COM", "B.COM")}}},
        cli_case{"output_exists", {"a.com", "b.com", "-O"}, {{"A.COM", "x"}, {"B.COM", "x"}, {"A.CMP", "keep"}}, "",
                 err_prefix + "Output file already exists: A.CMP\n", 1, {}},
        cli_case{"output_exists_other_case", {"a.com", "b.com", "-Oa"},
                 {{"A.COM", "x"}, {"B.COM", "x"}, {"a.cmp", "keep"}}, "",
                 err_prefix + "Output file already exists: A.CMP\n", 1, {}},
        cli_case{"output_cannot_be_created", {"a.com", "b.com", "-Onodir/x"}, two_files, "",
                 err_prefix + "Can't open output file: NODIR/X.CMP\n", 1, {}},
        // The file is created while the options are read, and the title
        // goes into it before the inputs are opened.
        cli_case{"output_kept_on_missing_input", {"a.com", "b.com", "-O"}, {}, "", "Can't open input file: A.COM\n",
                 1, {{"A.CMP", title}}},
        cli_case{"output_name_too_long", {"a.com", "b.com", "-O" + std::string(4092, 'n')}, two_files, "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'N') + ".CMP\n", 1, {}}),
    test_support::case_name);

// A word with a second '/' is an absolute path, not an option: both file
// names may be given so, and are upper-cased and found part by part.
TEST(CompInputNames, AbsolutePathsAreFileNames)
{
    test_support::scratch_dir dir;
    dir.write("a.com", "same");
    dir.write("sub/b.com", "same");
    const std::string base = dir.path().string();
    std::string shown = base;
    for (char& c : shown)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    test_support::program_run run = run_program("vx4comp", {base + "/a.com", base + "/sub/b.com"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(visible(run.out), visible(opening + file_lines(shown + "/A.COM", shown + "/SUB/B.COM")));
}

const std::string fake_lpr = "#!/bin/sh\ncat > printed.txt\n";

test_support::program_run run_with_spooler(const std::vector<std::string>& args, const std::string& lpr)
{
    file_map files = two_files;
    files["bin/lpr"] = lpr;
    return run_program("vx4comp", args, {files, "", {"PATH=$DIR/bin:/usr/bin:/bin"}, {"bin/lpr"}});
}

TEST(CompPrinter, ReportGoesToTheSpoolerWithItsTitle)
{
    test_support::program_run run = run_with_spooler({"a.com", "b.com", "-P"}, fake_lpr);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, opening);
    EXPECT_EQ(run.err, normal_end);
    EXPECT_EQ(visible(run.files["printed.txt"]), visible(same_report));
}

// -O and -P may be given together: the one further left is read last and
// takes the report; the file is created all the same.
TEST(CompPrinter, LeftmostOfOutputAndPrinterDecides)
{
    test_support::program_run to_file = run_with_spooler({"a.com", "b.com", "-Oout", "-P"}, fake_lpr);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(to_file.err, normal_end);
    EXPECT_EQ(visible(to_file.files["OUT.CMP"]), visible(same_report));
    EXPECT_EQ(to_file.files["printed.txt"], "");

    test_support::program_run to_printer = run_with_spooler({"a.com", "b.com", "-P", "-Oout"}, fake_lpr);
    EXPECT_EQ(to_printer.status, 0);
    EXPECT_EQ(to_printer.err, normal_end);
    EXPECT_EQ(to_printer.files["OUT.CMP"], "");
    EXPECT_EQ(visible(to_printer.files["printed.txt"]), visible(same_report));
}

TEST(CompPrinter, SpoolerThatFailsIsAWriteFailure)
{
    test_support::program_run run = run_with_spooler({"a.com", "b.com", "-P"}, "#!/bin/sh\nexit 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, opening);
    EXPECT_EQ(run.err, err_prefix + "Writing to: PRINTER\n");
}

TEST(CompPrinter, MissingSpoolerIsAnOutputError)
{
    test_support::program_run run =
        run_program("vx4comp", {"a.com", "b.com", "-P"}, {two_files, "", {"PATH=$DIR/none"}, {}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, err_prefix + "Can't open output file: PRINTER\n");
}

// A console that takes nothing: the first report line ends the run.
TEST(CompConsole, FailedWriteEndsWithCode8)
{
    test_support::scratch_dir dir(true);
    dir.write("A.COM", "x");
    dir.write("B.COM", "x");
    std::istringstream in;
    std::ostream console(nullptr);
    std::ostringstream err;
    frame::tool_streams io{in, console, err, nullptr};
    EXPECT_EQ(vx4comp::run({"vx4comp", "a.com", "b.com"}, io), 1);
    EXPECT_EQ(err.str(), err_prefix + "Writing to: \n");
}

}  // namespace
