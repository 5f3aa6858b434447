// The header reporter's command line: usage, option rules, output naming,
// the order of output and input, and every error it ends with.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include "hdr_fixtures.h"

using test_support::file_map;
using test_support::run_program;
using test_support::visible;

namespace {

const std::string prog = hdr_test::worked_file().bytes();
const std::string err_prefix = "\n\nERROR: ";

using test_support::cli_case;

using HdrCommandLine = test_support::case_table<cli_case>;

TEST_P(HdrCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case("vx4hdr", GetParam(), "", hdr_test::banner);
}

const std::string with_title = "VX486 (TM) - EXE File Header" + hdr_test::worked_report;

// The worked report of the program opened as `name`.
std::string report_of(const std::string& name)
{
    std::string text = hdr_test::worked_report;
    const std::string shown = "= PROG.EXE\n";
    return text.replace(text.find(shown), shown.size(), "= " + name + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HdrCommandLine,
    ::testing::Values(
        cli_case{"no_argument", {}, {}, "", hdr_test::usage, 1, {}},
        cli_case{"dash_first", {"-X"}, {}, "", hdr_test::usage, 1, {}},
        cli_case{"slash_first", {"/X", "PROG"}, {}, "", hdr_test::usage, 1, {}},
        cli_case{"slash_question_first", {"/?"}, {}, "", hdr_test::usage, 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", {"--help"}, {}, hdr_test::usage, "", 0, {}},
        cli_case{"version", {"--version"}, {}, "VX486 Disassembler Utilities\nVX4HDR Ver 1.0 - EXE File Header Program\n",
                 "", 0, {}},
        cli_case{"other_long_word", {"-h"}, {}, "", hdr_test::usage, 1, {}},
        // A word with a second '/' is an absolute path, upper-cased and
        // looked up part by part, dots in its directories included.
        cli_case{"absolute_input_path", {"$DIR/dos.games/Game-1.2/prog"},
                 {{"Dos.Games/GAME-1.2/prog.exe", prog}}, report_of("$DIR/DOS.GAMES/GAME-1.2/PROG.EXE"), "", 0, {}},
        cli_case{"absolute_output_path", {"prog", "-O$DIR/out.d/list"}, {{"PROG.EXE", prog}, {"Out.D/keep", ""}},
                 "", "", 0, {{"Out.D/LIST.HDR", with_title}}},
        // Only a dot in the last part of the name, after something other
        // than dots, begins an extension; a dot after a dot stays.
        cli_case{"dot_slash_prefix", {"./prog"}, {{"prog.exe", prog}}, report_of("./PROG.EXE"), "", 0, {}},
        cli_case{"dotted_directory", {"sub.d/prog"}, {{"sub.d/PROG.EXE", prog}}, report_of("SUB.D/PROG.EXE"), "", 0, {}},
        cli_case{"leading_dot", {".prog"}, {{".PROG.EXE", prog}}, report_of(".PROG.EXE"), "", 0, {}},
        cli_case{"dot_after_dot", {"a..b"}, {{"A..B.EXE", prog}}, report_of("A..B.EXE"), "", 0, {}},
        cli_case{"other_extension_replaced", {"prog.com"}, {{"PROG.EXE", prog}}, report_of("PROG.EXE"), "", 0, {}},
        cli_case{"output_in_dotted_directory", {"prog", "-Osub.d/list"}, {{"PROG.EXE", prog}, {"sub.d/keep", ""}},
                 "", "", 0, {{"sub.d/LIST.HDR", with_title}}},
        cli_case{"output_last_extension_replaced", {"prog", "-Olist.a.b"}, {{"PROG.EXE", prog}}, "", "", 0,
                 {{"LIST.A.HDR", with_title}}},
        // A backslash first is a file name, not the usage rule.
        cli_case{"backslash_first", {"\\X"}, {}, "", "Can't open input file: \\X.EXE\n", 1, {}},
        cli_case{"missing_input", {"prog"}, {}, "", "Can't open input file: PROG.EXE\n", 1, {}},
        cli_case{"not_exe", {"prog"}, {{"PROG.EXE", "ZM" + prog.substr(2)}}, "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {}},
        cli_case{"empty_file", {"prog"}, {{"PROG.EXE", ""}}, "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {}},
        cli_case{"unknown_letter", {"prog", "-Q"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"prefix_alone", {"prog", "extra", "/"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        cli_case{"printer_without_r", {"prog", "-P"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"x_twice", {"prog", "-x", "\\X"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        cli_case{"output_then_printer", {"prog", "-X", "-O", "-PRN"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 4\n", 1, {}},
        cli_case{"output_twice", {"prog", "-Oa", "-Ob"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        // Checks come in order: the bad option wins over the missing input.
        cli_case{"option_before_input", {"nothing", "-Z"}, {}, "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"words_without_prefix_ignored", {"Prog.Com", "extra", "more"}, {{"prog.exe", prog}},
                 hdr_test::worked_report, "", 0, {}},
        cli_case{"lookup_ignores_case", {"PROG"}, {{"prog.exe", prog}}, hdr_test::worked_report, "", 0, {}},
        cli_case{"output_file_default_name", {"prog", "-o"}, {{"PROG.EXE", prog}}, "", "", 0,
                 {{"PROG.HDR", with_title}}},
        cli_case{"output_name_in_directory", {"work/prog", "-O"}, {{"work/prog.exe", prog}}, "", "", 0,
                 {{"PROG.HDR", "VX486 (TM) - EXE File Header\nProgram                     = WORK/PROG.EXE" +
                                   with_title.substr(with_title.find("\nFile size"))}}},
        cli_case{"output_name_given", {"prog", "-Oout/list.txt"}, {{"PROG.EXE", prog}, {"out/keep", ""}},
                 "", "", 0, {{"out/LIST.HDR", with_title}}},
        cli_case{"output_dir_found_ignoring_case", {"prog", "-OOUT\\LIST"},
                 {{"PROG.EXE", prog}, {"out/keep", ""}}, "", "", 0, {{"out/LIST.HDR", with_title}}},
        cli_case{"output_exists", {"prog", "-O"}, {{"PROG.EXE", prog}, {"PROG.HDR", "keep me"}}, "",
                 err_prefix + "Output file already exists: PROG.HDR\n", 1, {}},
        cli_case{"output_exists_other_case", {"prog", "-O"}, {{"PROG.EXE", prog}, {"prog.hdr", "keep"}},
                 "", err_prefix + "Output file already exists: PROG.HDR\n", 1, {}},
        cli_case{"output_cannot_be_created", {"prog", "-Onodir/x"}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Can't open output file: NODIR/X.HDR\n", 1, {}},
        // The output file is created before the input is opened.
        cli_case{"output_left_empty_on_missing_input", {"prog", "-O"}, {}, "",
                 "Can't open input file: PROG.EXE\n", 1, {{"PROG.HDR", ""}}},
        cli_case{"output_left_empty_on_bad_signature", {"prog", "-O"}, {{"PROG.EXE", "M"}}, "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {{"PROG.HDR", ""}}},
        cli_case{"input_name_too_long", {std::string(4092, 'A')}, {}, "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'A') + ".EXE\n",
                 1, {}},
        cli_case{"output_name_too_long", {"prog", "-O" + std::string(4092, 'b')}, {{"PROG.EXE", prog}}, "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'B') + ".HDR\n",
                 1, {}}),
    test_support::case_name);

TEST(HdrInputName, ExtensionIsForcedAndParentDotsStay)
{
    // ..\PROG keeps its leading dots and gains .EXE.
    test_support::program_run run = run_program("vx4hdr", {"..\\PROG"});
    EXPECT_EQ(run.err, hdr_test::banner + "Can't open input file: ..\\PROG.EXE\n");
}

// Any entry of the output's name counts as existing, whatever it is, and
// stays as it was.
TEST(HdrOutputExists, DirectoryOrDanglingLinkIsNeverReplaced)
{
    const file_map files{{"PROG.EXE", prog}};
    struct row {
        const char* what;
        test_support::other_entries entries;
    };
    const row rows[] = {
        {"directory", {{"prog.hdr"}, {}}},
        {"dangling link", {{}, {{"PROG.HDR", "nowhere/target"}}}},
        {"link to a file", {{}, {{"PROG.HDR", "PROG.EXE"}}}},
    };
    for (const row& r : rows) {
        test_support::program_run run = run_program("vx4hdr", {"prog", "-O"}, {files, "", {}, {}}, r.entries);
        EXPECT_EQ(run.status, 1) << r.what;
        EXPECT_EQ(run.err, hdr_test::banner + err_prefix + "Output file already exists: PROG.HDR\n") << r.what;
        EXPECT_EQ(run.files, files) << r.what;
    }
}

const std::string fake_lpr = "#!/bin/sh\ncat > printed.txt\n";

TEST(HdrPrinter, ReportGoesToTheSpoolerWithItsTitle)
{
    test_support::run_setup setup{{{"PROG.EXE", prog}, {"bin/lpr", fake_lpr}}, "",
                                  {"PATH=$DIR/bin:/usr/bin:/bin"}, {"bin/lpr"}};
    test_support::program_run run = run_program("vx4hdr", {"prog", "-PRINTER"}, setup);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, hdr_test::banner);
    EXPECT_EQ(visible(run.files["printed.txt"]), visible(with_title));
}

TEST(HdrPrinter, MissingSpoolerIsAnOutputError)
{
    test_support::run_setup setup{{{"PROG.EXE", prog}}, "", {"PATH=$DIR/none"}, {}};
    test_support::program_run run = run_program("vx4hdr", {"prog", "-PR"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, hdr_test::banner + err_prefix + "Can't open output file: \n");
}

}  // namespace

namespace {

TEST(HdrPrinter, SpoolerThatFailsIsAWriteFailure)
{
    test_support::run_setup setup{{{"PROG.EXE", prog}, {"bin/lpr", "#!/bin/sh\nexit 1\n"}}, "",
                                  {"PATH=$DIR/bin:/usr/bin:/bin"}, {"bin/lpr"}};
    test_support::program_run run = run_program("vx4hdr", {"prog", "-PRN"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, hdr_test::banner + err_prefix + "Writing to: \n");
}

}  // namespace
