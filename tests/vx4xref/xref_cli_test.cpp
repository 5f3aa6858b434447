// The cross-referencer's command line: usage, the order of its checks, the
// option rules and their numbering, the naming of input and output, the
// printer, and every error it ends with.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include "xref_fixtures.h"

using test_support::file_map;
using xref_test::err_prefix;
using xref_test::heading;
using xref_test::row;

namespace {

// The smallest useful input: one labelled statement, which leads to a report of one row with one
// address.
const std::string listing = "START:\tMOV\tAX,BX\t;00100\n";
const std::string report = row("START", {0x100});
const std::string tabbed_report = "START\t\t   00100\n";  // the same with tab stops every 8 columns

using test_support::cli_case;

using XrefCommandLine = test_support::case_table<cli_case>;

TEST_P(XrefCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case(GetParam());
}

// The cases pass prog in lower case and without an extension; the program has to arrive at
// PROG.DIS by itself.
const file_map prog{{"PROG.DIS", listing}};

// Works on its own copy, so prog is unchanged for the other cases. A file already present under
// that name is replaced.
file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    files[name] = bytes;
    return files;
}

cli_case bad(const char* name, std::vector<std::string> args, int number)
{
    return {name, "vx4xref", std::move(args), prog, "", "", err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n",
            1, {}};
}

cli_case good(const char* name, std::vector<std::string> args, file_map files, const std::string& outname,
              const std::string& file, const std::string& body = tabbed_report)
{
    return {name, "vx4xref", std::move(args), std::move(files), "", xref_test::console_end(outname), "", 0,
            {{file, heading(outname, 1) + body}}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XrefCommandLine,
    ::testing::Values(
        cli_case{"no_argument", "vx4xref", {}, {}, "", "", xref_test::usage, 1, {}},
        cli_case{"option_first", "vx4xref", {"-O", "prog"}, prog, "", "", xref_test::usage, 1, {}},
        cli_case{"slash_first", "vx4xref", {"/X"}, prog, "", "", xref_test::usage, 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", "vx4xref", {"--help"}, {}, "", xref_test::usage, "", 0, {}},
        cli_case{"version", "vx4xref", {"--version", "prog"}, prog, "", test_support::program_texts_of("vx4xref").version, "", 0, {}},
        cli_case{"other_long_word", "vx4xref", {"--foo"}, {}, "", "", xref_test::usage, 1, {}},
        // The listing is opened before any option is looked at.
        cli_case{"missing_input_before_options", "vx4xref", {"prog.lst", "-Z"}, {}, "", "", "Can't open input file: PROG.DIS\n", 1, {}},
        cli_case{"missing_input_in_dotted_directory", "vx4xref", {"sub.d/prog"}, {}, "", "",
                 "Can't open input file: SUB.D/PROG.DIS\n", 1, {}},
        cli_case{"absolute_path_is_a_name", "vx4xref", {"/no/such/prog"}, {}, "", "", "Can't open input file: /NO/SUCH/PROG.DIS\n",
                 1, {}},
        cli_case{"directory_is_no_listing", "vx4xref", {"prog"}, {{"PROG.DIS/x", ""}}, "", "", "Can't open input file: PROG.DIS\n",
                 1, {}},
        bad("unknown_letter", {"prog", "-Q"}, 2),
        bad("word_without_prefix", {"prog", "-T4", "extra"}, 3),
        bad("backslash_is_no_prefix", {"prog", "\\X"}, 2),
        bad("prefix_alone", {"prog", "-A", "/"}, 3),
        bad("tab_twice", {"prog", "-T4", "-T5"}, 3),
        bad("bare_tab_uses_up_the_option", {"prog", "-t", "/T4"}, 3),
        bad("accepted_letter_twice", {"prog", "-A", "-L", "-N", "-a"}, 5),
        bad("begin_without_value_then_value", {"prog", "-B", "-B100"}, 3),
        bad("printer_without_r", {"prog", "-P"}, 2),
        bad("printer_with_other_letter", {"prog", "-PX"}, 2),
        bad("output_then_printer", {"prog", "-O", "-PRN"}, 3),
        bad("comment_digit_too_high", {"prog", "-C5"}, 2),
        bad("comment_letter", {"prog", "-cx"}, 2),
        bad("comment_twice", {"prog", "-C", "-C1"}, 3),
        // Options come before the output file's existence test.
        cli_case{"option_error_before_existing_output", "vx4xref", {"prog", "-Q"}, with(prog, "PROG.XRF", "keep"), "", "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"default_output_exists", "vx4xref", {"prog"}, with(prog, "PROG.XRF", "keep me"), "", "",
                 err_prefix + "Output file already exists: PROG.XRF\n", 1, {}},
        cli_case{"output_exists_in_other_case", "vx4xref", {"prog", "-oReport"}, with(prog, "report.xrf", "keep"), "", "",
                 err_prefix + "Output file already exists: REPORT.XRF\n", 1, {}},
        cli_case{"output_cannot_be_created", "vx4xref", {"prog", "-Onodir/x"}, prog, "", "",
                 err_prefix + "Can't open output file: NODIR/X.XRF\n", 1, {}},
        cli_case{"input_name_too_long", "vx4xref", {std::string(4096, 'a')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4096, 'A') + "\n", 1, {}},
        cli_case{"input_name_too_long_with_extension", "vx4xref", {std::string(4092, 'a')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'A') + ".DIS\n", 1, {}},
        cli_case{"output_name_too_long", "vx4xref", {"prog", "-O" + std::string(4092, 'b')}, prog, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'B') + ".XRF\n", 1, {}},
        good("default_output", {"prog"}, prog, "PROG.XRF", "PROG.XRF"),
        good("extension_replaced", {"Prog.Lst"}, {{"prog.dis", listing}}, "PROG.XRF", "PROG.XRF"),
        good("default_output_in_current_directory", {"sub.d/prog"}, {{"SUB.D/PROG.DIS", listing}}, "PROG.XRF",
             "PROG.XRF"),
        good("bare_output_option", {"sub/prog", "-o"}, {{"sub/prog.dis", listing}}, "PROG.XRF", "PROG.XRF"),
        good("output_named", {"prog", "-Oreport"}, prog, "REPORT.XRF", "REPORT.XRF"),
        good("output_extension_replaced", {"prog", "/ofoo.txt"}, prog, "FOO.XRF", "FOO.XRF"),
        good("output_in_directory", {"prog", "-OOUT/list"}, with(prog, "out/keep", ""), "OUT/LIST.XRF",
             "out/LIST.XRF"),
        good("accepted_options", {"prog", "-A", "-L", "-N", "-B0", "-E0", "-C1", "-T"}, prog, "PROG.XRF",
             "PROG.XRF", report)),
    test_support::case_name);

// A run with `lpr` as the spooler (none when empty).
cli_case printing(const char* name, std::vector<std::string> args, const std::string& lpr, std::string out,
                  std::string err, int status, file_map files_after = {})
{
    return test_support::with_spooler(
        {name, "vx4xref", std::move(args), prog, "", std::move(out), std::move(err), status, std::move(files_after)}, lpr);
}

INSTANTIATE_TEST_SUITE_P(
    Printer, XrefCommandLine,
    ::testing::Values(
        // The report goes to the spooler and the console says PRINTER.
        printing("report_goes_to_the_spooler", {"prog", "-PRINTER", "-T0"}, test_support::spooler_to_file,
                 xref_test::console_end("PRINTER"), "", 0, {{"printed.txt", heading("PRINTER", 1) + report}}),
        // The spooler, started when -P is read, is given no job.
        printing("output_after_printer_is_refused", {"prog", "-PRN", "-Oout"}, test_support::spooler_to_file, "",
                 err_prefix + "Invalid command line argument: 3\n", 1, {{"printed.txt", ""}}),
        printing("missing_spooler_cannot_be_opened", {"prog", "-PR"}, "", "",
                 err_prefix + "Can't open output file: PRINTER\n", 1),
        printing("failing_spooler_is_a_write_failure", {"prog", "-PRN"}, "#!/bin/sh\nexit 1\n",
                 xref_test::console_end("PRINTER"), err_prefix + "Writing to: PRINTER\n", 1)),
    test_support::case_name);

}  // namespace
