// The bad-input table: every program run as a user runs it on inputs and
// outputs that are empty, damaged, too long, not files at all or cannot be
// read or written; each gives its message or report, byte for byte, and
// none crashes or hangs (a run is killed after ten seconds).
#include <gtest/gtest.h>


#include <filesystem>
#include <string>
#include <vector>

#include "robust_fixtures.h"
#include "tests/support/cli_case.h"
#include "tests/support/named_case.h"
#include "tests/support/run_program.h"

using namespace robust_test;
using test_support::file_map;
using test_support::visible;

namespace {

using test_support::special_entries;

test_support::cli_case row(const char* name, const char* program, std::vector<std::string> args, file_map files,
                           std::string out, std::string err, int status, file_map files_after = {},
                           special_entries with = {}, std::string input = "")
{
    return {{name}, program, std::move(args), std::move(files), std::move(input), std::move(out), std::move(err),
            status, std::move(files_after), std::move(with)};
}

special_entries fifo(std::string name)
{
    special_entries s;
    s.fifos.push_back(std::move(name));
    return s;
}
special_entries directory(std::string name)
{
    special_entries s;
    s.dirs.push_back(std::move(name));
    return s;
}
special_entries unreadable(std::string name)
{
    special_entries s;
    s.unreadable.push_back(std::move(name));
    return s;
}
special_entries stdout_full()
{
    special_entries s;
    s.stdout_path = "/dev/full";
    return s;
}

using BadInput = test_support::cli_table;

TEST_P(BadInput, GivesTheSpecifiedAnswer) { test_support::expect_cli_case(GetParam()); }

// PROG.BIN holds "AB": one text item at 100h.
const file_map data_prog{{"PROG.BIN", "AB"}};
// The same two bytes in two places: at 00100 by default and, in the rows that pass -HP0, at 00000.
// The address thus shows whether the option was taken or ignored.
const std::string data_listing = data_framed("\tDB\t\"AB\"\t\t\t;00100\t\n");
const std::string data_listing_at_0 = data_framed("\tDB\t\"AB\"\t\t\t;00000\t\n");
// A listing with no items. The rows using it expect status 0: an empty image is a valid input, not
// an error.
const std::string data_empty_listing = data_framed("");

// Works on its own copy, so shared sets such as data_prog stay as they are for the other rows. A
// name already present gets the new bytes.
file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    files[name] = bytes;
    return files;
}

std::string name_message(const std::string& name) { return "Name too long (4095 characters at most): " + name + "\n"; }
std::string too_long(const std::string& name) { return err_prefix + name_message(name); }

// Names of 300 characters in directories that exist work; one of 4,096
// characters, the program's extension included, is one past the system's
// path limit (its terminating zero counted) and is refused.
const std::string data_input_300 = long_name(300, "PROG.BIN");
const std::string data_output_300 = long_name(296, "OUT");  // with ".DAT": 300
const std::string data_output_4096 = long_name(4092, "OUT");

INSTANTIATE_TEST_SUITE_P(
    Data, BadInput,
    ::testing::Values(
        row("data_empty_file", "vx4data", {"prog.bin"}, {{"PROG.BIN", ""}}, data_empty_listing, "", 0),
        row("data_empty_command_file", "vx4data", {"prog.bin"}, with(data_prog, "PROG.ARG", ""), data_listing, "", 0),
        // Too short to hold the header-size word, which then reads as FFFFh
        // paragraphs: more than the file, an empty image.
        row("data_mz_signature_only", "vx4data", {"prog.exe"}, {{"PROG.EXE", "MZ"}}, data_empty_listing, "", 0),
        row("data_header_size_beyond_the_file", "vx4data", {"prog.exe"},
            {{"PROG.EXE", small_exe("AB").substr(0, 8) + "\x40\x00" + std::string(30, 'A')}}, data_empty_listing, "", 0),
        row("data_input_name_of_300", "vx4data", {data_input_300}, {{data_input_300, "AB"}}, data_listing, "", 0),
        row("data_output_name_of_300", "vx4data", {"prog.bin", "-O" + data_output_300}, data_prog, "", "", 0,
            {{data_output_300 + ".DAT", data_listing}}, directory(directory_of(data_output_300))),
        row("data_append_name_of_300", "vx4data", {"prog.bin", "-A" + data_output_300}, data_prog, "", "", 0,
            {{data_output_300 + ".DAT", data_listing}}, directory(directory_of(data_output_300))),
        // The command file is looked for in the current directory.
        row("data_command_file_name_of_300", "vx4data", {"prog.bin", "-I" + long_name(296, "SET")},
            with(data_prog, "SET.ARG", "-HP0\n"), data_listing_at_0, "", 0),
        row("data_input_name_of_4096", "vx4data", {long_name(4096, "PROG.BIN")}, {}, "",
            data_err_prefix + name_message(long_name(4096, "PROG.BIN")), 1),
        row("data_output_name_of_4096", "vx4data", {"prog.bin", "-O" + data_output_4096}, data_prog, "",
            data_err_prefix + name_message(data_output_4096 + ".DAT"), 1),
        row("data_append_name_of_4096", "vx4data", {"prog.bin", "-A" + data_output_4096}, data_prog, "",
            data_err_prefix + name_message(data_output_4096 + ".DAT"), 1),
        row("data_command_file_name_of_4096", "vx4data", {"prog.bin", "-I" + long_name(4092, "SET")}, data_prog,
            "", data_err_prefix + name_message(long_name(4092, "SET") + ".ARG"), 1),
        // The names of command-file lines keep the same limit.
        row("data_command_file_output_name_of_300", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-O" + data_output_300 + "\n"), "", "", 0,
            {{data_output_300 + ".DAT", data_listing}}, directory(directory_of(data_output_300))),
        row("data_command_file_append_name_of_4096", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-A" + data_output_4096 + "\n"), "",
            data_err_prefix + name_message(data_output_4096 + ".DAT"), 1),
        // A word or line holds the longest name after "-O": 4,097 characters.
        row("data_option_word_of_4097", "vx4data", {"prog.bin", "-HP0" + std::string(4093, ' ')}, data_prog,
            data_listing_at_0, "", 0),
        row("data_option_word_of_4098", "vx4data", {"prog.bin", "-HP0" + std::string(4094, ' ')}, data_prog,
            "Invalid command line argument: 3.\n", data_err_prefix, 1),
        row("data_command_file_line_of_4097", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-HP0" + std::string(4093, ' ') + "\n"), data_listing_at_0, "", 0),
        row("data_command_file_line_of_4098", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-T4\n-HP0" + std::string(4094, ' ') + "\n"), "",
            data_err_prefix + "Invalid command file line: 3\n", 1),
        row("data_command_file_line_of_100000", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-HP0" + std::string(99996, ' ')), "",
            data_err_prefix + "Invalid command file line: 2\n", 1),
        // A line is a C string: it ends at its first NUL byte.
        row("data_command_file_line_with_nul", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", std::string("-HP0\0-Q\n", 8)), data_listing_at_0, "", 0),
        row("data_input_is_a_directory", "vx4data", {"prog.bin"}, {}, "Can't open input file: PROG.BIN.\n", "", 1,
            {}, directory("PROG.BIN")),
        row("data_input_is_a_fifo", "vx4data", {"prog.bin"}, {}, "Can't open input file: PROG.BIN.\n", "", 1, {},
            fifo("PROG.BIN")),
        row("data_input_is_unreadable", "vx4data", {"prog.bin"}, {}, "Can't open input file: PROG.BIN.\n", "", 1,
            {}, unreadable("PROG.BIN")),
        // The default command file is read only when it opens; one named by
        // -I must open.
        row("data_command_file_is_a_directory", "vx4data", {"prog.bin"}, data_prog, data_listing, "", 0, {},
            directory("PROG.ARG")),
        row("data_command_file_is_a_fifo", "vx4data", {"prog.bin"}, data_prog, data_listing, "", 0, {},
            fifo("PROG.ARG")),
        row("data_command_file_is_unreadable", "vx4data", {"prog.bin"}, data_prog, data_listing, "", 0, {},
            unreadable("PROG.ARG")),
        row("data_named_command_file_is_a_fifo", "vx4data", {"prog.bin", "-Iset"}, data_prog,
            "Can't open input file: SET.ARG.\n", "", 1, {}, fifo("SET.ARG")),
        row("data_named_command_file_is_unreadable", "vx4data", {"prog.bin", "-Iset"}, data_prog,
            "Can't open input file: SET.ARG.\n", "", 1, {}, unreadable("SET.ARG")),
        row("data_output_under_a_regular_file", "vx4data", {"prog.bin", "-Onotadir/out"},
            with(data_prog, "NOTADIR", "x"), "Can't open output file: NOTADIR/OUT.DAT.\n", data_err_prefix, 1),
        row("data_output_in_proc", "vx4data", {"prog.bin", "-O/proc/out"}, data_prog,
            "Can't open output file: /PROC/OUT.DAT.\n", data_err_prefix, 1),
        row("data_append_under_a_regular_file", "vx4data", {"prog.bin", "-Anotadir/out"},
            with(data_prog, "NOTADIR", "x"), "Can't open output file: NOTADIR/OUT.DAT.\n", data_err_prefix, 1),
        row("data_append_to_a_directory", "vx4data", {"prog.bin", "-Aout"}, data_prog,
            "Can't open output file: OUT.DAT.\n", data_err_prefix, 1, {}, directory("OUT.DAT")),
        // Nobody reads the FIFO: refused at once rather than waiting.
        row("data_append_to_a_fifo", "vx4data", {"prog.bin", "-Aout"}, data_prog,
            "Can't open output file: OUT.DAT.\n", data_err_prefix, 1, {}, fifo("OUT.DAT"))),
    test_support::case_name);

// A.COM and B.COM hold the same two bytes: no row, and no end line.
const file_map comp_pair{{"A.COM", "AB"}, {"B.COM", "AB"}};
// The whole text of the report file, title included. On the console the rows expect the names
// straight after the opening lines.
const std::string comp_report = "VX4COMP - VX486 (TM) Intelligent File Comparison\n\nFile1: A.COM\nFile2: B.COM\n\n";
// In capitals because the programs change the names they are given: the rows type small letters
// and the files on disk must match the result.
const std::string long_dir = std::string(40, 'D') + "/";  // with 34 letters and 4 of extension: 79

INSTANTIATE_TEST_SUITE_P(
    Comp, BadInput,
    ::testing::Values(
        row("comp_input_name_of_79", "vx4comp", {std::string(40, 'd') + "/" + std::string(34, 'a') + ".com", "b.com"},
            {{long_dir + std::string(34, 'A') + ".COM", "AB"}, {"B.COM", "AB"}},
            "\nFile1: " + long_dir + std::string(34, 'A') + ".COM\nFile2: B.COM\n\n", "", 0),
        row("comp_input_name_of_300", "vx4comp", {long_name(300, "A.COM"), long_name(300, "B.COM")},
            {{long_name(300, "A.COM"), "AB"}, {long_name(300, "B.COM"), "AB"}},
            "\nFile1: " + long_name(300, "A.COM") + "\nFile2: " + long_name(300, "B.COM") + "\n\n", "", 0),
        row("comp_output_name_of_79", "vx4comp", {"a.com", "b.com", "-O" + std::string(75, 'r')}, comp_pair, "",
            "Program terminated normally\n", 0, {{std::string(75, 'R') + ".CMP", comp_report}}),
        row("comp_output_name_of_300", "vx4comp", {"a.com", "b.com", "-O" + long_name(296, "R")}, comp_pair, "",
            "Program terminated normally\n", 0, {{long_name(296, "R") + ".CMP", comp_report}},
            directory(directory_of(long_name(296, "R")))),
        // Refused before any option is read or any file opened.
        row("comp_input_name_of_4096", "vx4comp", {long_name(4096, "A.COM"), "b.com", "-Or"}, comp_pair, "",
            too_long(long_name(4096, "A.COM")), 1),
        row("comp_second_input_name_of_4096", "vx4comp", {"a.com", long_name(4096, "B.COM"), "-Or"}, comp_pair,
            "", too_long(long_name(4096, "B.COM")), 1),
        row("comp_output_name_of_4096", "vx4comp", {"a.com", "b.com", "-O" + long_name(4092, "R")}, comp_pair, "",
            too_long(long_name(4092, "R") + ".CMP"), 1),
        // A part longer than the file system takes is its refusal: never cut.
        row("comp_output_part_of_1000", "vx4comp", {"a.com", "b.com", "-O" + std::string(996, 'r')}, comp_pair,
            "", err_prefix + "Can't open output file: " + std::string(996, 'R') + ".CMP\n", 1),
        row("comp_first_input_is_a_fifo", "vx4comp", {"a.com", "b.com"}, {{"B.COM", "AB"}}, "",
            "Can't open input file: A.COM\n", 1, {}, fifo("A.COM")),
        row("comp_second_input_is_a_fifo", "vx4comp", {"a.com", "b.com"}, {{"A.COM", "AB"}}, "\nFile1: A.COM\n",
            "Can't open input file: B.COM\n", 1, {}, fifo("B.COM")),
        row("comp_input_is_unreadable", "vx4comp", {"a.com", "b.com"}, {{"B.COM", "AB"}}, "",
            "Can't open input file: A.COM\n", 1, {}, unreadable("A.COM")),
        row("comp_output_under_a_regular_file", "vx4comp", {"a.com", "b.com", "-Onotadir/x"},
            with(comp_pair, "NOTADIR", "x"), "", err_prefix + "Can't open output file: NOTADIR/X.CMP\n", 1)),
    test_support::case_name);

// One statement with one label.
const std::string xref_listing = "LABEL1:\tNOP\t;00010\n";

// The expected report for a listing with one label. By default tabs lead to the address: "LABEL1"
// and two tabs reach column 16, and three blanks bring it to 19. The row without tab compression
// passes the same line with blanks instead.
std::string xref_report(const std::string& name, const std::string& entry = "LABEL1\t\t   00010\n")
{
    std::string padded = name;
    // The test is needed because resize() would also cut: "PROG.XRF" gets 24 blanks, while a name
    // of 79 characters must stay whole and push the page number to the right.
    if (padded.size() < 32)
        padded.resize(32, ' ');
    return "Vornex 486 (TM) - Cross-Reference : " + padded + "Page   1\n\n" + entry;
}

// The console's closing line. In the row with the long line it follows the progress count
// directly.
std::string writing(const std::string& name) { return "\n\nWriting to File: " + name + "\n"; }

// Read 199 characters at a time, a line of 100,000 is 503 lines without an
// address: only the progress count shows them.
const std::string progress_to_500 =
    "\nLINE:      100\nLINE:      200\nLINE:      300\nLINE:      400\nLINE:      500";

INSTANTIATE_TEST_SUITE_P(
    Xref, BadInput,
    ::testing::Values(
        row("xref_input_name_of_79", "vx4xref", {std::string(40, 'd') + "/" + std::string(34, 'p')},
            {{long_dir + std::string(34, 'P') + ".DIS", xref_listing}}, writing(std::string(34, 'P') + ".XRF"), "", 0,
            {{std::string(34, 'P') + ".XRF", xref_report(std::string(34, 'P') + ".XRF")}}),
        row("xref_input_name_of_300", "vx4xref", {long_name(296, "PROG")}, {{long_name(296, "PROG") + ".DIS", xref_listing}},
            writing("PROG.XRF"), "", 0, {{"PROG.XRF", xref_report("PROG.XRF")}}),
        row("xref_output_name_of_79", "vx4xref", {"prog", "-O" + std::string(75, 'r')}, {{"PROG.DIS", xref_listing}},
            writing(std::string(75, 'R') + ".XRF"), "", 0,
            {{std::string(75, 'R') + ".XRF", xref_report(std::string(75, 'R') + ".XRF")}}),
        row("xref_output_name_of_300", "vx4xref", {"prog", "-O" + long_name(296, "R")}, {{"PROG.DIS", xref_listing}},
            writing(long_name(296, "R") + ".XRF"), "", 0,
            {{long_name(296, "R") + ".XRF", xref_report(long_name(296, "R") + ".XRF")}},
            directory(directory_of(long_name(296, "R")))),
        row("xref_input_name_of_4096", "vx4xref", {long_name(4092, "PROG")}, {}, "",
            too_long(long_name(4092, "PROG") + ".DIS"), 1),
        row("xref_output_name_of_4096", "vx4xref", {"prog", "-O" + long_name(4092, "R")}, {{"PROG.DIS", xref_listing}},
            "", too_long(long_name(4092, "R") + ".XRF"), 1),
        // More than one character after T: no tab compression.
        row("xref_option_word_of_1000", "vx4xref", {"prog", "-T" + std::string(998, '4')}, {{"PROG.DIS", xref_listing}},
            writing("PROG.XRF"), "", 0, {{"PROG.XRF", xref_report("PROG.XRF", "LABEL1             00010\n")}}),
        row("xref_line_of_100000", "vx4xref", {"prog"}, {{"PROG.DIS", std::string(100000, 'A') + "\n" + xref_listing}},
            progress_to_500 + writing("PROG.XRF"), "", 0, {{"PROG.XRF", xref_report("PROG.XRF")}}),
        row("xref_listing_is_a_fifo", "vx4xref", {"prog"}, {}, "", "Can't open input file: PROG.DIS\n", 1, {},
            fifo("PROG.DIS")),
        row("xref_listing_is_unreadable", "vx4xref", {"prog"}, {}, "", "Can't open input file: PROG.DIS\n", 1, {},
            unreadable("PROG.DIS")),
        row("xref_output_under_a_regular_file", "vx4xref", {"prog", "-Onotadir/x"},
            {{"PROG.DIS", xref_listing}, {"NOTADIR", "x"}}, "", err_prefix + "Can't open output file: NOTADIR/X.XRF\n",
            1),
        // Its console lines are no report: a full device loses only them.
        row("xref_console_on_a_full_device", "vx4xref", {"prog"}, {{"PROG.DIS", xref_listing}}, "", "", 0,
            {{"PROG.XRF", xref_report("PROG.XRF")}}, stdout_full())),
    test_support::case_name);

// A small program with the image "AB", shared by the rows that must get past opening their input.
const file_map hdr_prog{{"PROG.EXE", small_exe("AB")}};

INSTANTIATE_TEST_SUITE_P(
    Hdr, BadInput,
    ::testing::Values(
        // Names of 300 that work: longest_names_test.cpp, beside the report.
        row("hdr_input_name_of_4096", "vx4hdr", {long_name(4092, "PROG")}, {}, "",
            too_long(long_name(4092, "PROG") + ".EXE"), 1),
        row("hdr_output_name_of_4096", "vx4hdr", {"prog", "-O" + long_name(4092, "R")}, hdr_prog, "",
            too_long(long_name(4092, "R") + ".HDR"), 1),
        row("hdr_output_part_of_1000", "vx4hdr", {"prog", "-O" + std::string(996, 'r')}, hdr_prog, "",
            err_prefix + "Can't open output file: " + std::string(996, 'R') + ".HDR\n", 1),
        row("hdr_input_is_a_directory", "vx4hdr", {"prog"}, {}, "", "Can't open input file: PROG.EXE\n", 1, {},
            directory("PROG.EXE")),
        row("hdr_input_is_a_fifo", "vx4hdr", {"prog"}, {}, "", "Can't open input file: PROG.EXE\n", 1, {},
            fifo("PROG.EXE")),
        row("hdr_input_is_unreadable", "vx4hdr", {"prog"}, {}, "", "Can't open input file: PROG.EXE\n", 1, {},
            unreadable("PROG.EXE")),
        row("hdr_output_under_a_regular_file", "vx4hdr", {"prog", "-Onotadir/x"}, with(hdr_prog, "NOTADIR", "x"), "",
            err_prefix + "Can't open output file: NOTADIR/X.HDR\n", 1),
        // Its writes are not checked line by line, but a report lost on the
        // way is no success.
        row("hdr_report_on_a_full_device", "vx4hdr", {"prog"}, hdr_prog, "", err_prefix + "Writing to: \n", 1, {},
            stdout_full())),
    test_support::case_name);

// PROG.COM holds one RET.
const file_map list_prog{{"PROG.COM", "\xC3"}};

INSTANTIATE_TEST_SUITE_P(
    List, BadInput,
    ::testing::Values(
        // Names of 300 that work: longest_names_test.cpp, beside the listing.
        row("list_input_name_of_4096", "vx4list", {long_name(4096, "PROG.COM")}, {}, "",
            too_long(long_name(4096, "PROG.COM")), 1),
        row("list_output_name_of_4096", "vx4list", {"prog.com", "-O" + long_name(4092, "R")}, list_prog, "",
            too_long(long_name(4092, "R") + ".DIS"), 1),
        row("list_output_part_of_1000", "vx4list", {"prog.com", "-O" + std::string(996, 'r')}, list_prog, "",
            err_prefix + "Can't open output file: " + std::string(996, 'R') + ".DIS\n", 1),
        row("list_input_is_a_fifo", "vx4list", {"prog.com"}, {}, "", "Can't open input file: PROG.COM\n", 1, {},
            fifo("PROG.COM")),
        row("list_input_is_unreadable", "vx4list", {"prog.com"}, {}, "", "Can't open input file: PROG.COM\n", 1, {},
            unreadable("PROG.COM")),
        row("list_output_under_a_regular_file", "vx4list", {"prog.com", "-Onotadir/x"}, with(list_prog, "NOTADIR", "x"),
            "", err_prefix + "Can't open output file: NOTADIR/X.DIS\n", 1)),
    test_support::case_name);

// A result line whose number ends in column 23, and the prompt.
std::string calc_shown(const std::string& text, char letter = 'd') { return " " + std::string(22 - text.size(), ' ') + text + " " + letter + "L\n"; }
// It has no line end, and input from a pipe is not echoed, so the next result follows on the same
// line.
const std::string prompt = "= ";

INSTANTIATE_TEST_SUITE_P(
    Calc, BadInput,
    ::testing::Values(
        // A line longer than the line buffer is refused whole, however long.
        row("calc_line_of_1000", "vx4calc", {}, {},
            calc_shown("0") + prompt + calc_shown("42") + prompt + calc_shown("", '?') + prompt + calc_shown("42") + prompt,
            "", 0, {}, {}, "42\n" + std::string(1000, '1') + "\n\n"),
        row("calc_line_of_100000", "vx4calc", {}, {},
            calc_shown("0") + prompt + calc_shown("42") + prompt + calc_shown("", '?') + prompt,
            "", 0, {}, {}, "42\n" + std::string(100000, '1')),
        // The dialogue checks no write: it goes on to the end of its input.
        row("calc_output_on_a_full_device", "vx4calc", {}, {}, "", "", 0, {}, stdout_full(), "1+2\n3*4\nq\n")),
    test_support::case_name);

}  // namespace
