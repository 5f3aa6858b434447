// The listing program's command line: usage, the order of its checks, the
// option rules, the naming of input and output, and the files it never
// touches.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "list_fixtures.h"
#include "tests/support/cli_case.h"
#include "tests/support/mz_builder.h"

using test_support::cli_case;
using test_support::file_map;
using test_support::run_program;
using test_support::visible;
using list_test::err_prefix;
using list_test::heading;

namespace {

using ListCommandLine = test_support::case_table<cli_case>;

TEST_P(ListCommandLine, GivesExactStreamsStatusAndFiles)
{
    test_support::expect_cli_case(GetParam());
}

// Five bytes, which as a COM file take the addresses 100h to 104h; the begin and end values in the
// cases below are chosen around these limits.
const std::string com_bytes = "\xB4\x09\xCD\x21\xC3";
const file_map prog{{"PROG.COM", com_bytes}};

file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    // The map is a copy, so adding a file here leaves the shared prog as it was for the other
    // cases.
    files[name] = bytes;
    return files;
}

cli_case bad(const char* name, std::vector<std::string> args, int number)
{
    return {name, "vx4list", std::move(args), prog, "", "",
            err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n", 1, {}};
}

// A run that lists nothing: the heading only.
cli_case nothing(const char* name, std::vector<std::string> args, file_map files, const std::string& inname,
                 const std::string& outfile)
{
    return {name, "vx4list", std::move(args), std::move(files), "", "", "", 0, {{outfile, heading(inname + ": nothing to list")}}};
}

std::string mz(uint16_t header_paras, const std::string& image)
{
    // The header size counts paragraphs of 16 bytes: 2 puts the image at offset 32, and 4 with no
    // image gives a file of 64 bytes, which some cases cut to 63 to make the header larger than
    // the file.
    test_support::mz_file f;
    f.header_paras = header_paras;
    f.image = image;
    return f.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListCommandLine,
    ::testing::Values(
        cli_case{"no_argument", "vx4list", {}, {}, "", "", list_test::usage, 1, {}},
        cli_case{"option_first", "vx4list", {"-B100", "prog"}, prog, "", "", list_test::usage, 1, {}},
        cli_case{"slash_first", "vx4list", {"/X"}, prog, "", "", list_test::usage, 1, {}},
        cli_case{"help", "vx4list", {"--help"}, prog, "", list_test::usage, "", 0, {}},
        cli_case{"version", "vx4list", {"--version"}, prog, "",
                 test_support::program_texts_of("vx4list").version, "", 0, {}},
        cli_case{"long_option_first", "vx4list", {"--foo"}, prog, "", "", list_test::usage, 1, {}},
        // The input is looked for before any option.
        cli_case{"missing_input_names_exe", "vx4list", {"prog", "-Q"}, {}, "", "", "Can't open input file: PROG.EXE\n", 1, {}},
        cli_case{"missing_input_with_extension", "vx4list", {"sub.d/prog.bin"}, {{"SUB.D/PROG.COM", com_bytes}}, "", "",
                 "Can't open input file: SUB.D/PROG.BIN\n", 1, {}},
        cli_case{"absolute_path_is_a_name", "vx4list", {"/no/such/prog"}, {}, "", "", "Can't open input file: /NO/SUCH/PROG.EXE\n",
                 1, {}},
        cli_case{"directory_is_no_input", "vx4list", {"prog.com"}, {{"PROG.COM/x", ""}}, "", "",
                 "Can't open input file: PROG.COM\n", 1, {}},
        bad("unknown_letter", {"prog", "-Q"}, 2),
        bad("word_without_prefix", {"prog", "-B100", "extra"}, 3),
        bad("backslash_is_no_prefix", {"prog", "\\B100"}, 2),
        bad("begin_twice", {"prog", "-B100", "/b101"}, 3),
        bad("begin_without_value", {"prog", "-B"}, 2),
        bad("begin_not_hex", {"prog", "-BXY"}, 2),
        bad("end_twice", {"prog", "-E100", "-O", "-E200"}, 4),
        bad("origin_needs_p", {"prog", "-H100"}, 2),
        bad("origin_without_value", {"prog", "-HP"}, 2),
        bad("origin_twice", {"prog", "-HP0", "-hp10"}, 3),
        bad("output_twice", {"prog", "-Oa", "-Ob"}, 3),
        bad("code_entry_without_value", {"prog", "-C100", "-C"}, 3),
        bad("code_entry_not_hex", {"prog", "-CZ"}, 2),
        bad("straight_with_a_value", {"prog", "-L1"}, 2),
        bad("straight_twice", {"prog", "-L", "/l"}, 3),
        // Options come before the output's existence test, and that before
        // the header is looked at.
        cli_case{"option_error_before_existing_output", "vx4list", {"prog", "-Q"}, with(prog, "PROG.DIS", "keep"), "", "",
                 err_prefix + "Invalid command line argument: 2\n", 1, {}},
        cli_case{"default_output_exists", "vx4list", {"prog"}, with(prog, "PROG.DIS", "keep me"), "", "",
                 err_prefix + "Output file already exists: PROG.DIS\n", 1, {}},
        cli_case{"output_exists_in_other_case", "vx4list", {"prog", "-oPart.x"}, with(prog, "part.dis", "keep"), "", "",
                 err_prefix + "Output file already exists: PART.DIS\n", 1, {}},
        cli_case{"existing_output_before_bad_header", "vx4list", {"prog"},
                 {{"PROG.EXE", mz(4, "").substr(0, 63)}, {"PROG.DIS", "keep"}}, "", "",
                 err_prefix + "Output file already exists: PROG.DIS\n", 1, {}},
        cli_case{"output_cannot_be_created", "vx4list", {"prog", "-B200", "-Onodir/x"}, prog, "", "",
                 err_prefix + "Can't open output file: NODIR/X.DIS\n", 1, {}},
        cli_case{"header_larger_than_file", "vx4list", {"prog"}, {{"PROG.EXE", mz(4, "").substr(0, 63)}}, "", "",
                 err_prefix + "File: PROG.EXE - EXE header larger than the file\n", 1, {}},
        cli_case{"file_ends_in_the_header_size", "vx4list", {"prog.bin"}, {{"PROG.BIN", "MZ\x01"}}, "", "",
                 err_prefix + "File: PROG.BIN - EXE header larger than the file\n", 1, {}},
        cli_case{"input_name_too_long", "vx4list", {std::string(4096, 'a')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4096, 'A') + "\n", 1, {}},
        cli_case{"input_name_too_long_with_extension", "vx4list", {std::string(4092, 'a')}, {}, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'A') + ".EXE\n", 1, {}},
        cli_case{"output_name_too_long", "vx4list", {"prog", "-O" + std::string(4092, 'b')}, prog, "", "",
                 err_prefix + "Name too long (4095 characters at most): " + std::string(4092, 'B') + ".DIS\n", 1, {}},
        nothing("empty_file", {"empty"}, {{"EMPTY.COM", ""}}, "EMPTY.COM", "EMPTY.DIS"),
        nothing("header_only", {"hdr.exe"}, {{"hdr.exe", mz(2, "")}}, "HDR.EXE", "HDR.DIS"),
        nothing("begin_after_the_end", {"prog", "-B105"}, prog, "PROG.COM", "PROG.DIS"),
        nothing("end_before_begin", {"prog", "-B103", "-E102"}, prog, "PROG.COM", "PROG.DIS"),
        nothing("end_before_origin", {"prog", "-HP200", "-E1FF"}, prog, "PROG.COM", "PROG.DIS"),
        nothing("output_named_in_directory", {"sub/prog", "-B200", "-Oout/part.lst"},
                {{"sub/PROG.COM", com_bytes}, {"out/keep", ""}}, "SUB/PROG.COM", "out/PART.DIS"),
        nothing("default_output_in_current_directory", {"sub/prog.com", "-e0"}, {{"sub/prog.com", com_bytes}},
                "SUB/PROG.COM", "PROG.DIS")),
    test_support::case_name);

// The .EXE file is looked for before the .COM file, whatever the case of either.
cli_case exe_before_com()
{
    return {"exe_before_com_whatever_the_case", "vx4list", {"prog"},
            {{"prog.com", com_bytes}, {"Prog.Exe", mz(2, "\xC3")}}, "", "", "", 0,
            {{"PROG.DIS", heading("PROG.EXE: disassembly of 00000h to 00000h") +
                              "\t\tORG\t00h\n;Program entry point\nL00000:\t\tRET\t\t\t\t;00000 C3\n"}}};
}

INSTANTIATE_TEST_SUITE_P(Names, ListCommandLine, ::testing::Values(exe_before_com()), test_support::case_name);

TEST(ListNames, ComFoundWhateverTheCase)
{
    test_support::program_run com = run_program("vx4list", {"PROG"}, {{"prog.com", com_bytes}});
    EXPECT_EQ(com.status, 0) << com.err;
    EXPECT_TRUE(com.files["PROG.DIS"].starts_with(heading("PROG.COM: disassembly of 00100h to 00104h")));
}

}  // namespace
