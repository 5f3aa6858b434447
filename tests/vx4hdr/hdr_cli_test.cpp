// The header reporter's command line: usage, option rules, output naming,
// the order of output and input, and every error it ends with.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include "hdr_fixtures.h"

using test_support::file_map;

namespace {

const std::string prog = hdr_test::worked_file().bytes();
using test_support::err_prefix;

using test_support::cli_case;

using HdrCommandLine = test_support::case_table<cli_case>;

TEST_P(HdrCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case(GetParam());
}

// The report begins with its own line break, so the title needs none. Rows that write to a file or
// the printer expect this text; rows that write to standard output expect the report without the
// title.
const std::string with_title = "VX486 (TM) - EXE File Header" + hdr_test::worked_report;

// The worked report of the program opened as `name`.
std::string report_of(const std::string& name)
{
    // The report is copied, so the shared text stays as it is for the other rows. The searched
    // text includes "= " and the line break, which ties it to the program's line. If the fixture
    // ever named another program, find would give npos and replace would throw.
    std::string text = hdr_test::worked_report;
    const std::string shown = "= PROG.EXE\n";
    return text.replace(text.find(shown), shown.size(), "= " + name + "\n");
}

// Usage goes to standard error with status 1, and to standard output with status 0 when asked for
// by --help. The number in an argument error counts the words from 1, the input name and ignored
// words included: in "prog extra /" the lone prefix is word 3. The longest name is 4095
// characters, so 4092 letters and a four-character extension, 4096 in all, are one too many. In
// rows where the output file is expected to be empty, it was created before the input failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, HdrCommandLine,
    ::testing::Values(
        cli_case{"no_argument", "vx4hdr", {}, {}, "", "", hdr_test::usage, 1, {}},
        cli_case{"dash_first", "vx4hdr", {"-X"}, {}, "", "", hdr_test::usage, 1, {}},
        cli_case{"slash_first", "vx4hdr", {"/X", "PROG"}, {}, "", "", hdr_test::usage, 1, {}},
        cli_case{"slash_question_first", "vx4hdr", {"/?"}, {}, "", "", hdr_test::usage, 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", "vx4hdr", {"--help"}, {}, "", hdr_test::usage, "", 0, {}},
        cli_case{"version", "vx4hdr", {"--version"}, {}, "", test_support::program_texts_of("vx4hdr").version,
                 "", 0, {}},
        cli_case{"other_long_word", "vx4hdr", {"-h"}, {}, "", "", hdr_test::usage, 1, {}},
        // A word with a second '/' is an absolute path, upper-cased and
        // looked up part by part, dots in its directories included.
        cli_case{"absolute_input_path", "vx4hdr", {"$DIR/dos.games/Game-1.2/prog"},
                 {{"Dos.Games/GAME-1.2/prog.exe", prog}}, "", report_of("$DIR/DOS.GAMES/GAME-1.2/PROG.EXE"), "", 0, {}},
        cli_case{"absolute_output_path", "vx4hdr", {"prog", "-O$DIR/out.d/list"}, {{"PROG.EXE", prog}, {"Out.D/keep", ""}}, "",
                 "", "", 0, {{"Out.D/LIST.HDR", with_title}}},
        // Only a dot in the last part of the name, after something other
        // than dots, begins an extension; a dot after a dot stays.
        cli_case{"dot_slash_prefix", "vx4hdr", {"./prog"}, {{"prog.exe", prog}}, "", report_of("./PROG.EXE"), "", 0, {}},
        cli_case{"dotted_directory", "vx4hdr", {"sub.d/prog"}, {{"sub.d/PROG.EXE", prog}}, "", report_of("SUB.D/PROG.EXE"), "", 0, {}},
        cli_case{"leading_dot", "vx4hdr", {".prog"}, {{".PROG.EXE", prog}}, "", report_of(".PROG.EXE"), "", 0, {}},
        cli_case{"dot_after_dot", "vx4hdr", {"a..b"}, {{"A..B.EXE", prog}}, "", report_of("A..B.EXE"), "", 0, {}},
        cli_case{"other_extension_replaced", "vx4hdr", {"prog.com"}, {{"PROG.EXE", prog}}, "", report_of("PROG.EXE"), "", 0, {}},
        cli_case{"output_in_dotted_directory", "vx4hdr", {"prog", "-Osub.d/list"}, {{"PROG.EXE", prog}, {"sub.d/keep", ""}}, "",
                 "", "", 0, {{"sub.d/LIST.HDR", with_title}}},
        cli_case{"output_last_extension_replaced", "vx4hdr", {"prog", "-Olist.a.b"}, {{"PROG.EXE", prog}}, "", "", "", 0,
                 {{"LIST.A.HDR", with_title}}},
        // A backslash first is a file name, not the usage rule.
        cli_case{"backslash_first", "vx4hdr", {"\\X"}, {}, "", "", "Can't open input file: \\X.EXE\n", 1, {}},
        cli_case{"missing_input", "vx4hdr", {"prog"}, {}, "", "", "Can't open input file: PROG.EXE\n", 1, {}},
        cli_case{"not_exe", "vx4hdr", {"prog"}, {{"PROG.EXE", "ZM" + prog.substr(2)}}, "", "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {}},
        cli_case{"empty_file", "vx4hdr", {"prog"}, {{"PROG.EXE", ""}}, "", "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {}},
        cli_case{"unknown_letter", "vx4hdr", {"prog", "-Q"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"prefix_alone", "vx4hdr", {"prog", "extra", "/"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        cli_case{"printer_without_r", "vx4hdr", {"prog", "-P"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"x_twice", "vx4hdr", {"prog", "-x", "\\X"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        cli_case{"output_then_printer", "vx4hdr", {"prog", "-X", "-O", "-PRN"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 4\n", 1, {}},
        cli_case{"output_twice", "vx4hdr", {"prog", "-Oa", "-Ob"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {}},
        // Checks come in order: the bad option wins over the missing input.
        cli_case{"option_before_input", "vx4hdr", {"nothing", "-Z"}, {}, "", "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"words_without_prefix_ignored", "vx4hdr", {"Prog.Com", "extra", "more"}, {{"prog.exe", prog}}, "",
                 hdr_test::worked_report, "", 0, {}},
        cli_case{"lookup_ignores_case", "vx4hdr", {"PROG"}, {{"prog.exe", prog}}, "", hdr_test::worked_report, "", 0, {}},
        cli_case{"output_file_default_name", "vx4hdr", {"prog", "-o"}, {{"PROG.EXE", prog}}, "", "", "", 0,
                 {{"PROG.HDR", with_title}}},
        cli_case{"output_name_in_directory", "vx4hdr", {"work/prog", "-O"}, {{"work/prog.exe", prog}}, "", "", "", 0,
                 {{"PROG.HDR", "VX486 (TM) - EXE File Header\nProgram                     = WORK/PROG.EXE" +
                                   with_title.substr(with_title.find("\nFile size"))}}},
        cli_case{"output_name_given", "vx4hdr", {"prog", "-Oout/list.txt"}, {{"PROG.EXE", prog}, {"out/keep", ""}}, "",
                 "", "", 0, {{"out/LIST.HDR", with_title}}},
        cli_case{"output_dir_found_ignoring_case", "vx4hdr", {"prog", "-OOUT\\LIST"},
                 {{"PROG.EXE", prog}, {"out/keep", ""}}, "", "", "", 0, {{"out/LIST.HDR", with_title}}},
        cli_case{"output_exists", "vx4hdr", {"prog", "-O"}, {{"PROG.EXE", prog}, {"PROG.HDR", "keep me"}}, "", "",
                 err_prefix + "Output file already exists: PROG.HDR\n", 1, {}},
        cli_case{"output_exists_other_case", "vx4hdr", {"prog", "-O"}, {{"PROG.EXE", prog}, {"prog.hdr", "keep"}}, "",
                 "", err_prefix + "Output file already exists: PROG.HDR\n", 1, {}},
        cli_case{"output_cannot_be_created", "vx4hdr", {"prog", "-Onodir/x"}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Can't open output file: NODIR/X.HDR\n", 1, {}},
        // The output file is created before the input is opened.
        cli_case{"output_left_empty_on_missing_input", "vx4hdr", {"prog", "-O"}, {}, "", "",
                 "Can't open input file: PROG.EXE\n", 1, {{"PROG.HDR", ""}}},
        cli_case{"output_left_empty_on_bad_signature", "vx4hdr", {"prog", "-O"}, {{"PROG.EXE", "M"}}, "", "",
                 err_prefix + "File: PROG.EXE - not .EXE\n", 1, {{"PROG.HDR", ""}}},
        cli_case{"input_name_too_long", "vx4hdr", {std::string(4092, 'A')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'A') + ".EXE\n",
                 1, {}},
        cli_case{"output_name_too_long", "vx4hdr", {"prog", "-O" + std::string(4092, 'b')}, {{"PROG.EXE", prog}}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'B') + ".HDR\n",
                 1, {}}),
    test_support::case_name);

// A run with `lpr` as the spooler (none when empty).
cli_case printing(const char* name, std::vector<std::string> args, const std::string& lpr, std::string err,
                  int status, file_map files_after = {})
{
    // The input is the same valid program in each of these rows, so their results differ by the
    // option and the spooler script alone. Both output streams' expectations leave standard output
    // empty: the report goes to the spooler.
    return test_support::with_spooler(
        {name, "vx4hdr", std::move(args), {{"PROG.EXE", prog}}, "", "", std::move(err), status, std::move(files_after)},
        lpr);
}

// An existing entry of the output's name, whatever it is.
cli_case output_exists_as(const char* name, test_support::special_entries entries)
{
    // The expected error names PROG.HDR in capitals even when the entry is spelled prog.hdr, since
    // the message shows the upper-cased name and the lookup ignores case.
    cli_case c{name, "vx4hdr", {"prog", "-O"}, {{"PROG.EXE", prog}}, "", "",
                err_prefix + "Output file already exists: PROG.HDR\n", 1, {}};
    c.with = std::move(entries);
    return c;
}

test_support::special_entries directory(const std::string& name)
{
    test_support::special_entries with;
    with.dirs = {name};
    return with;
}

// The target need not exist, which is how the dangling link is made.
test_support::special_entries link(const std::string& name, const std::string& target)
{
    test_support::special_entries with;
    with.links = {{name, target}};
    return with;
}

// A dangling link has no file behind it, yet its name is taken. For the link to PROG.EXE, writing
// through it would destroy the input, so the run has to stop before opening it. -PR, -PRN and
// -PRINTER all choose the printer, while -P alone is refused in the rows above. The printer has no
// file name, so its two errors end in an empty one: a missing spooler fails on opening, and one
// that exits with status 1 fails on writing.
INSTANTIATE_TEST_SUITE_P(
    Others, HdrCommandLine,
    ::testing::Values(
        // ..\PROG keeps its leading dots and gains .EXE.
        cli_case{"parent_dots_stay", "vx4hdr", {"..\\PROG"}, {}, "", "", "Can't open input file: ..\\PROG.EXE\n", 1,
                 {}},
        // Any entry of the output's name counts as existing and stays as it was.
        output_exists_as("output_exists_as_a_directory", directory("prog.hdr")),
        output_exists_as("output_exists_as_a_dangling_link", link("PROG.HDR", "nowhere/target")),
        output_exists_as("output_exists_as_a_link_to_a_file", link("PROG.HDR", "PROG.EXE")),
        printing("printer_gets_the_report_with_its_title", {"prog", "-PRINTER"}, test_support::spooler_to_file, "", 0,
                 {{"printed.txt", with_title}}),
        printing("missing_spooler_is_an_output_error", {"prog", "-PR"}, "",
                 err_prefix + "Can't open output file: \n", 1),
        printing("spooler_that_fails_is_a_write_failure", {"prog", "-PRN"}, "#!/bin/sh\nexit 1\n",
                 err_prefix + "Writing to: \n", 1)),
    test_support::case_name);

}  // namespace
