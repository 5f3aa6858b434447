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

namespace {

// Both files hold the same bytes, so a comparison of them adds no difference rows and the expected
// report stays at its fixed lines. The names are upper case here while the rows mostly type them
// in lower case, so the rows also depend on the lookup ignoring case.
const file_map two_files{{"A.COM", "same bytes"}, {"B.COM", "same bytes"}};
// What a report file or the printer receives for two equal files: the title line, then the two
// name lines. Rows that report to standard output expect the name lines without this title, so the
// two forms can't be exchanged.
const std::string same_report = title + file_lines("A.COM", "B.COM");

using test_support::cli_case;

using CompCommandLine = test_support::case_table<cli_case>;

// Runs once for each row of the five tables below. In a row the last four fields are the expected
// standard output, standard error, exit status and files left by the run. That last field names
// the new files and not the inputs: it is empty for "identical_files" although A.COM and B.COM are
// there.
TEST_P(CompCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case(GetParam());
}

// The number counts from the third word, because the first two are taken as file names: in a b -E
// -Q the unknown -Q is number 2. Reading goes from right to left, so in a b -1 -2 /1XYZ the last
// word claims the start of file 1, although it has no usable digits, and -1 is then refused as
// number 1.
std::string bad_argument(int number)
{
    return err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n";
}

// A first or second word that looks like an option gives the usage text on standard output with
// status 1, whether or not the files exist. Asking for help prints the same text, so only status 0
// tells the two apart. The long words count in first place alone, and --version ignores what
// follows it.
INSTANTIATE_TEST_SUITE_P(
    Usage, CompCommandLine,
    ::testing::Values(
        cli_case{"no_argument", "vx4comp", {}, {}, "", comp_test::usage, "", 1, {}},
        cli_case{"option_first", "vx4comp", {"-E", "b.com"}, two_files, "", comp_test::usage, "", 1, {}},
        cli_case{"option_second", "vx4comp", {"A.EXE", "-E"}, two_files, "", comp_test::usage, "", 1, {}},
        cli_case{"slash_second", "vx4comp", {"a.com", "/P"}, two_files, "", comp_test::usage, "", 1, {}},
        cli_case{"slash_alone_first", "vx4comp", {"/", "b.com"}, two_files, "", comp_test::usage, "", 1, {}},
        cli_case{"slash_alone_second", "vx4comp", {"a.com", "/"}, two_files, "", comp_test::usage, "", 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", "vx4comp", {"--help"}, {}, "", comp_test::usage, "", 0, {}},
        cli_case{"version", "vx4comp", {"--version", "b.com"}, two_files, "", test_support::program_texts_of("vx4comp").version,
                 "", 0, {}},
        cli_case{"other_long_word", "vx4comp", {"--versions"}, {}, "", comp_test::usage, "", 1, {}},
        cli_case{"help_second_keeps_its_rule", "vx4comp", {"a.com", "--help"}, two_files, "", comp_test::usage, "", 1, {}}),
    test_support::case_name);

// File 1 is opened and its line printed before file 2 is tried. A failure at file 2 therefore
// leaves the File1 line on standard output, while a failure at file 1 leaves nothing there. These
// messages carry no error prefix, unlike those for options and output files. Names are reported in
// upper case however they are typed or stored, and a second name not given is shown as (None).
INSTANTIATE_TEST_SUITE_P(
    Inputs, CompCommandLine,
    ::testing::Values(
        cli_case{"identical_files", "vx4comp", {"a.com", "b.com"}, two_files, "", file_lines("A.COM", "B.COM"), "", 0, {}},
        cli_case{"names_found_ignoring_case", "vx4comp", {"A.com", "b.COM"}, {{"a.com", "x"}, {"B.com", "x"}}, "",
                 file_lines("A.COM", "B.COM"), "", 0, {}},
        cli_case{"one_name_only", "vx4comp", {"a.com"}, two_files, "", "\nFile1: A.COM\n", "Can't open input file: (None)\n", 1,
                 {}},
        cli_case{"file1_missing", "vx4comp", {"x.com", "b.com"}, two_files, "", "", "Can't open input file: X.COM\n", 1, {}},
        cli_case{"file2_missing", "vx4comp", {"a.com", "y.com"}, two_files, "", "\nFile1: A.COM\n",
                 "Can't open input file: Y.COM\n", 1, {}},
        cli_case{"directory_is_no_input", "vx4comp", {"a.com", "sub"}, {{"A.COM", "x"}, {"sub/keep", ""}}, "",
                 "\nFile1: A.COM\n", "Can't open input file: SUB\n", 1, {}}),
    test_support::case_name);

// Options are read from the last word back; the third word is option 1 and
// a repeat is reported at the earlier of the two words.
INSTANTIATE_TEST_SUITE_P(
    Options, CompCommandLine,
    ::testing::Values(
        cli_case{"word_without_prefix", "vx4comp", {"a", "b", "c"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"word_without_prefix_right", "vx4comp", {"a", "b", "-E", "c"}, {}, "", "", bad_argument(2), 1, {}},
        cli_case{"unknown_letter", "vx4comp", {"a", "b", "-E", "-Q"}, {}, "", "", bad_argument(2), 1, {}},
        cli_case{"prefix_alone", "vx4comp", {"a", "b", "/"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"e_twice_any_case", "vx4comp", {"a", "b", "-E", "-e"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"t_twice", "vx4comp", {"a", "b", "-T4", "-T5"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"bare_t_uses_up_t", "vx4comp", {"a", "b", "-T", "-E", "-T3"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"start_twice", "vx4comp", {"a", "b", "-1", "-2", "/1XYZ"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"h_without_p", "vx4comp", {"a", "b", "-HX100"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"h_alone", "vx4comp", {"a", "b", "-E", "-H"}, {}, "", "", bad_argument(2), 1, {}},
        cli_case{"hp_twice", "vx4comp", {"a", "b", "-HP", "-E", "-hp100"}, {}, "", "", bad_argument(1), 1, {}},
        cli_case{"valueless_options_accepted", "vx4comp", {"a.com", "b.com", "-HP", "-1", "-2xyz", "-Tx", "-Efoo"}, two_files, "",
                 file_lines("A.COM", "B.COM"), "", 0, {}},
        // The option to the right of a bad one has already created its file.
        cli_case{"right_option_took_effect", "vx4comp", {"a", "b", "-Z", "-Oout"}, {}, "", "", bad_argument(1), 1,
                 {{"OUT.CMP", ""}}},
        cli_case{"bad_option_before_missing_input", "vx4comp", {"x", "y", "-Z"}, {}, "", "", bad_argument(1), 1, {}}),
    test_support::case_name);

// With -O the report leaves standard output empty, and the normal end is told on standard error
// with status 0. A bare -O takes the name of file 1, drops its directory at either kind of slash
// and puts .CMP for the extension, so work\prog.com gives PROG.CMP in the current directory. An
// existing file is never overwritten in these rows, even if its name differs in case. In the last
// row 4092 letters and the four characters of .CMP make 4096, one above the limit.
INSTANTIATE_TEST_SUITE_P(
    Output, CompCommandLine,
    ::testing::Values(
        cli_case{"default_name", "vx4comp", {"a.com", "b.com", "-O"}, two_files, "", "", normal_end, 0, {{"A.CMP", same_report}}},
        cli_case{"default_name_without_directory", "vx4comp", {"work/prog.com", "b.com", "-o"},
                 {{"work/prog.com", "x"}, {"B.COM", "x"}}, "", "", normal_end, 0,
                 {{"PROG.CMP", title + file_lines("WORK/PROG.COM", "B.COM")}}},
        cli_case{"default_name_backslash_directory", "vx4comp", {"work\\prog.com", "b.com", "-O"},
                 {{"work/prog.com", "x"}, {"B.COM", "x"}}, "", "", normal_end, 0,
                 {{"PROG.CMP", title + file_lines("WORK\\PROG.COM", "B.COM")}}},
        cli_case{"name_extension_replaced", "vx4comp", {"a.com", "b.com", "-Oreport.txt"}, two_files, "", "", normal_end, 0,
                 {{"REPORT.CMP", same_report}}},
        cli_case{"name_extension_added", "vx4comp", {"a.com", "b.com", "/Oreport"}, two_files, "", "", normal_end, 0,
                 {{"REPORT.CMP", same_report}}},
        cli_case{"name_in_directory", "vx4comp", {"a.com", "b.com", "-Oout/rep"}, {{"A.COM", "x"}, {"B.COM", "x"}, {"out/keep", ""}}, "",
                 "", normal_end, 0, {{"out/REP.CMP", title + file_lines("A.COM", "B.COM")}}},
        cli_case{"output_exists", "vx4comp", {"a.com", "b.com", "-O"}, {{"A.COM", "x"}, {"B.COM", "x"}, {"A.CMP", "keep"}}, "", "",
                 err_prefix + "Output file already exists: A.CMP\n", 1, {}},
        cli_case{"output_exists_other_case", "vx4comp", {"a.com", "b.com", "-Oa"},
                 {{"A.COM", "x"}, {"B.COM", "x"}, {"a.cmp", "keep"}}, "", "",
                 err_prefix + "Output file already exists: A.CMP\n", 1, {}},
        cli_case{"output_cannot_be_created", "vx4comp", {"a.com", "b.com", "-Onodir/x"}, two_files, "", "",
                 err_prefix + "Can't open output file: NODIR/X.CMP\n", 1, {}},
        // The file is created while the options are read, and the title
        // goes into it before the inputs are opened.
        cli_case{"output_kept_on_missing_input", "vx4comp", {"a.com", "b.com", "-O"}, {}, "", "", "Can't open input file: A.COM\n",
                 1, {{"A.CMP", title}}},
        cli_case{"output_name_too_long", "vx4comp", {"a.com", "b.com", "-O" + std::string(4092, 'n')}, two_files, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'N') + ".CMP\n", 1, {}}),
    test_support::case_name);

// A run over the two files with `lpr` as the spooler (none when empty).
cli_case printing(const char* name, std::vector<std::string> args, const std::string& lpr, std::string err,
                  int status, file_map files_after = {})
{
    // Standard output is expected to be empty in every printer row, since the report goes to the
    // spooler or to a file and the messages go to standard error.
    return test_support::with_spooler(
        {name, "vx4comp", std::move(args), two_files, "", "", std::move(err), status, std::move(files_after)}, lpr);
}

// Bound as a reference, so no copy is made and the string isn't read at this point. The rows that
// use this spooler find what it was sent in printed.txt.
const std::string& to_file = test_support::spooler_to_file;

// In -Oout -P the printer is set up first and the file second, so OUT.CMP gets the report and
// printed.txt exists but is empty; swapping the words swaps the contents. A spooler that starts
// and then exits with 1 counts as a failed write, and one that can't be started as a failed open.
// Both end with status 1 and without the normal-end message.
INSTANTIATE_TEST_SUITE_P(
    Others, CompCommandLine,
    ::testing::Values(
        // A word with a second '/' is an absolute path, not an option: both
        // file names may be given so, and are upper-cased and found part by part.
        cli_case{"absolute_paths_are_file_names", "vx4comp", {"$DIR/a.com", "$DIR/sub/b.com"},
                 {{"a.com", "same"}, {"sub/b.com", "same"}}, "", file_lines("$DIR/A.COM", "$DIR/SUB/B.COM"), "", 0, {}},
        printing("printer_gets_the_report_with_its_title", {"a.com", "b.com", "-P"}, to_file, normal_end, 0,
                 {{"printed.txt", same_report}}),
        // -O and -P may be given together: the one further left is read last
        // and takes the report; the file is created all the same.
        printing("leftmost_output_decides", {"a.com", "b.com", "-Oout", "-P"}, to_file, normal_end, 0,
                 {{"OUT.CMP", same_report}, {"printed.txt", ""}}),
        printing("leftmost_printer_decides", {"a.com", "b.com", "-P", "-Oout"}, to_file, normal_end, 0,
                 {{"OUT.CMP", ""}, {"printed.txt", same_report}}),
        printing("spooler_that_fails_is_a_write_failure", {"a.com", "b.com", "-P"}, "#!/bin/sh\nexit 1\n",
                 err_prefix + "Writing to: PRINTER\n", 1),
        printing("missing_spooler_is_an_output_error", {"a.com", "b.com", "-P"}, "",
                 err_prefix + "Can't open output file: PRINTER\n", 1)),
    test_support::case_name);

// A console that takes nothing: the first report line ends the run.
TEST(CompConsole, FailedWriteEndsWithCode8)
{
    // The run below gets bare file names, so this directory and its two files must last until it
    // returns.
    test_support::scratch_dir dir(true);
    dir.write("A.COM", "x");
    dir.write("B.COM", "x");
    std::istringstream in;
    // A stream built on a null buffer starts in the bad state, so each write to it fails without
    // needing a full disk or a closed device.
    std::ostream console(nullptr);
    std::ostringstream err;
    // Streams can't be copied, so this holds references and must not outlive the three streams
    // declared above it. Errors go to a separate working stream, which keeps the message readable
    // after the console has failed.
    frame::tool_streams io{in, console, err, nullptr};
    // The list begins with the program's own name, which the table rows give in a field of its
    // own. The contents are equal, so the write that fails is one of the fixed lines and not a
    // difference row.
    EXPECT_EQ(vx4comp::run({"vx4comp", "a.com", "b.com"}, io), 1);
    // The console has no name in this message, so nothing but the space stands after the colon,
    // where a printer run shows PRINTER. The exact match also proves that neither a second error
    // nor the normal-end line follows.
    EXPECT_EQ(err.str(), err_prefix + "Writing to: \n");
}

}  // namespace
