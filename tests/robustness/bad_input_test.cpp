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
const std::string data_listing = data_framed("\tDB\t\"AB\"\t\t\t;00100\t\n");
const std::string data_listing_at_0 = data_framed("\tDB\t\"AB\"\t\t\t;00000\t\n");
const std::string data_empty_listing = data_framed("");

file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    files[name] = bytes;
    return files;
}

std::string too_long(const std::string& name) { return err_prefix + "Name too long (79 characters at most): " + name + "\n"; }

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
        row("data_input_name_of_300", "vx4data", {std::string(300, 'p')}, {}, "",
            data_err_prefix + "Name too long (79 characters at most): " + std::string(300, 'p') + "\n", 1),
        row("data_option_word_of_99", "vx4data", {"prog.bin", "-HP0" + std::string(95, ' ')}, data_prog,
            data_listing_at_0, "", 0),
        row("data_option_word_of_1000", "vx4data", {"prog.bin", "-HP0" + std::string(996, ' ')}, data_prog,
            "Invalid command line argument: 3.\n", data_err_prefix, 1),
        row("data_command_file_line_of_99", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-HP0" + std::string(95, ' ') + "\n"), data_listing_at_0, "", 0),
        row("data_command_file_line_of_1000", "vx4data", {"prog.bin"},
            with(data_prog, "PROG.ARG", "-T4\n-HP0" + std::string(996, ' ') + "\n"), "",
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
const std::string comp_report = "VX4COMP - VX486 (TM) Intelligent File Comparison\n\nFile1: A.COM\nFile2: B.COM\n\n";
const std::string long_dir = std::string(40, 'D') + "/";  // with 34 letters and 4 of extension: 79

INSTANTIATE_TEST_SUITE_P(
    Comp, BadInput,
    ::testing::Values(
        row("comp_input_name_of_79", "vx4comp", {std::string(40, 'd') + "/" + std::string(34, 'a') + ".com", "b.com"},
            {{long_dir + std::string(34, 'A') + ".COM", "AB"}, {"B.COM", "AB"}},
            "\nFile1: " + long_dir + std::string(34, 'A') + ".COM\nFile2: B.COM\n\n", "", 0),
        // The comparer keeps no name buffer: the word is shown as it is.
        row("comp_input_name_of_300", "vx4comp", {std::string(300, 'a'), "b.com"}, comp_pair, "",
            "Can't open input file: " + std::string(300, 'A') + "\n", 1),
        row("comp_output_name_of_79", "vx4comp", {"a.com", "b.com", "-O" + std::string(75, 'r')}, comp_pair, "",
            "Program terminated normally\n", 0, {{std::string(75, 'R') + ".CMP", comp_report}}),
        row("comp_output_name_of_300", "vx4comp", {"a.com", "b.com", "-O" + std::string(298, 'r')}, comp_pair, "",
            too_long(std::string(298, 'R')), 1),
        row("comp_option_word_of_1000", "vx4comp", {"a.com", "b.com", "-O" + std::string(998, 'r')}, comp_pair,
            "", too_long(std::string(998, 'R')), 1),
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

std::string xref_report(const std::string& name, const std::string& entry = "LABEL1\t\t   00010\n")
{
    std::string padded = name;
    if (padded.size() < 32)
        padded.resize(32, ' ');
    return "Vornex 486 (TM) - Cross-Reference : " + padded + "Page   1\n\n" + entry;
}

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
        row("xref_input_name_of_300", "vx4xref", {std::string(300, 'p')}, {}, "", too_long(std::string(300, 'P')), 1),
        row("xref_output_name_of_79", "vx4xref", {"prog", "-O" + std::string(75, 'r')}, {{"PROG.DIS", xref_listing}},
            writing(std::string(75, 'R') + ".XRF"), "", 0,
            {{std::string(75, 'R') + ".XRF", xref_report(std::string(75, 'R') + ".XRF")}}),
        row("xref_output_name_of_300", "vx4xref", {"prog", "-O" + std::string(298, 'r')}, {{"PROG.DIS", xref_listing}},
            "", too_long(std::string(298, 'R')), 1),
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

const file_map hdr_prog{{"PROG.EXE", small_exe("AB")}};

INSTANTIATE_TEST_SUITE_P(
    Hdr, BadInput,
    ::testing::Values(
        row("hdr_input_name_of_300", "vx4hdr", {std::string(300, 'P')}, {}, "", too_long(std::string(300, 'P')), 1),
        row("hdr_output_name_of_300", "vx4hdr", {"prog", "-O" + std::string(298, 'r')}, hdr_prog, "",
            too_long(std::string(298, 'R')), 1),
        row("hdr_option_word_of_1000", "vx4hdr", {"prog", "-O" + std::string(998, 'r')}, hdr_prog, "",
            too_long(std::string(998, 'R')), 1),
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
        row("list_input_name_of_300", "vx4list", {std::string(300, 'p')}, {}, "", too_long(std::string(300, 'P')), 1),
        row("list_output_name_of_300", "vx4list", {"prog.com", "-O" + std::string(298, 'r')}, list_prog, "",
            too_long(std::string(298, 'R')), 1),
        row("list_option_word_of_1000", "vx4list", {"prog.com", "-O" + std::string(998, 'r')}, list_prog, "",
            too_long(std::string(998, 'R')), 1),
        row("list_input_is_a_fifo", "vx4list", {"prog.com"}, {}, "", "Can't open input file: PROG.COM\n", 1, {},
            fifo("PROG.COM")),
        row("list_input_is_unreadable", "vx4list", {"prog.com"}, {}, "", "Can't open input file: PROG.COM\n", 1, {},
            unreadable("PROG.COM")),
        row("list_output_under_a_regular_file", "vx4list", {"prog.com", "-Onotadir/x"}, with(list_prog, "NOTADIR", "x"),
            "", err_prefix + "Can't open output file: NOTADIR/X.DIS\n", 1)),
    test_support::case_name);

// A result line whose number ends in column 23, and the prompt.
std::string calc_shown(const std::string& text, char letter = 'd') { return " " + std::string(22 - text.size(), ' ') + text + " " + letter + "L\n"; }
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
