// The cross-referencer's command line: usage, the order of its checks, the
// option rules and their numbering, the naming of input and output, the
// printer, and every error it ends with.
#include <gtest/gtest.h>

#include "tests/support/cli_case.h"

#include "xref_fixtures.h"

using test_support::file_map;
using test_support::run_program;
using test_support::visible;
using xref_test::err_prefix;
using xref_test::heading;
using xref_test::row;

namespace {

const std::string listing = "START:\tMOV\tAX,BX\t;00100\n";
const std::string report = row("START", {0x100});
const std::string tabbed_report = "START\t\t   00100\n";  // the same with tab stops every 8 columns

using test_support::cli_case;

using XrefCommandLine = test_support::case_table<cli_case>;

TEST_P(XrefCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case("vx4xref", GetParam(), "", xref_test::banner);
}

const file_map prog{{"PROG.DIS", listing}};

file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    files[name] = bytes;
    return files;
}

cli_case bad(const char* name, std::vector<std::string> args, int number)
{
    return {name, std::move(args), prog, "", err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n",
            1, {}};
}

cli_case good(const char* name, std::vector<std::string> args, file_map files, const std::string& outname,
              const std::string& file, const std::string& body = tabbed_report)
{
    return {name, std::move(args), std::move(files), xref_test::console_end(outname), "", 0,
            {{file, heading(outname, 1) + body}}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XrefCommandLine,
    ::testing::Values(
        cli_case{"no_argument", {}, {}, "", xref_test::usage, 1, {}},
        cli_case{"option_first", {"-O", "prog"}, prog, "", xref_test::usage, 1, {}},
        cli_case{"slash_first", {"/X"}, prog, "", xref_test::usage, 1, {}},
        // Only the exact words are answered, alone on standard output.
        cli_case{"help", {"--help"}, {}, xref_test::usage, "", 0, {}},
        cli_case{"version", {"--version", "prog"}, prog, "VX486 Disassembler Utilities\nVX4XREF - Cross-Reference\n", "", 0, {}},
        cli_case{"other_long_word", {"--foo"}, {}, "", xref_test::usage, 1, {}},
        // The listing is opened before any option is looked at.
        cli_case{"missing_input_before_options", {"prog.lst", "-Z"}, {}, "", "Can't open input file: PROG.DIS\n", 1, {}},
        cli_case{"missing_input_in_dotted_directory", {"sub.d/prog"}, {}, "",
                 "Can't open input file: SUB.D/PROG.DIS\n", 1, {}},
        cli_case{"absolute_path_is_a_name", {"/no/such/prog"}, {}, "", "Can't open input file: /NO/SUCH/PROG.DIS\n",
                 1, {}},
        cli_case{"directory_is_no_listing", {"prog"}, {{"PROG.DIS/x", ""}}, "", "Can't open input file: PROG.DIS\n",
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
        cli_case{"option_error_before_existing_output", {"prog", "-Q"}, with(prog, "PROG.XRF", "keep"), "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"default_output_exists", {"prog"}, with(prog, "PROG.XRF", "keep me"), "",
                 err_prefix + "Output file already exists: PROG.XRF\n", 1, {}},
        cli_case{"output_exists_in_other_case", {"prog", "-oReport"}, with(prog, "report.xrf", "keep"), "",
                 err_prefix + "Output file already exists: REPORT.XRF\n", 1, {}},
        cli_case{"output_cannot_be_created", {"prog", "-Onodir/x"}, prog, "",
                 err_prefix + "Can't open output file: NODIR/X.XRF\n", 1, {}},
        cli_case{"input_name_too_long", {std::string(4096, 'a')}, {}, "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4096, 'A') + "\n", 1, {}},
        cli_case{"input_name_too_long_with_extension", {std::string(4092, 'a')}, {}, "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'A') + ".DIS\n", 1, {}},
        cli_case{"output_name_too_long", {"prog", "-O" + std::string(4092, 'b')}, prog, "",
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

const std::string fake_lpr = "#!/bin/sh\ncat > printed.txt\n";

test_support::run_setup printer_setup(const std::string& lpr)
{
    test_support::run_setup setup{prog, "", {"PATH=$DIR/bin:/usr/bin:/bin"}, {"bin/lpr"}};
    setup.files["bin/lpr"] = lpr;
    return setup;
}

TEST(XrefPrinter, ReportGoesToTheSpoolerAndTheConsoleSaysPrinter)
{
    test_support::program_run run = run_program("vx4xref", {"prog", "-PRINTER", "-T0"}, printer_setup(fake_lpr));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, xref_test::console_end("PRINTER"));
    EXPECT_EQ(run.err, xref_test::banner);
    EXPECT_EQ(visible(run.files["printed.txt"]), visible(heading("PRINTER", 1) + report));
    EXPECT_EQ(run.files.count("PROG.XRF"), 0u);
}

TEST(XrefPrinter, OutputAfterPrinterIsRefused)
{
    test_support::program_run run = run_program("vx4xref", {"prog", "-PRN", "-Oout"}, printer_setup(fake_lpr));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, xref_test::banner + err_prefix + "Invalid command line argument: 3\n");
    EXPECT_EQ(run.files.count("OUT.XRF"), 0u);
}

TEST(XrefPrinter, MissingSpoolerCannotBeOpened)
{
    test_support::run_setup setup{prog, "", {"PATH=$DIR/none"}, {}};
    test_support::program_run run = run_program("vx4xref", {"prog", "-PR"}, setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, xref_test::banner + err_prefix + "Can't open output file: PRINTER\n");
}

TEST(XrefPrinter, FailingSpoolerIsAWriteFailure)
{
    test_support::program_run run = run_program("vx4xref", {"prog", "-PRN"}, printer_setup("#!/bin/sh\nexit 1\n"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, xref_test::console_end("PRINTER"));
    EXPECT_EQ(run.err, xref_test::banner + err_prefix + "Writing to: PRINTER\n");
}

}  // namespace
