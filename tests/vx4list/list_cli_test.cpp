// The listing program's command line: usage, the order of its checks, the
// option rules, the naming of input and output, the files it never
// touches, and the disassembler missing or failing.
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

const std::string com_bytes = "\xB4\x09\xCD\x21\xC3";
const file_map prog{{"PROG.COM", com_bytes}};

file_map with(file_map files, const std::string& name, const std::string& bytes)
{
    files[name] = bytes;
    return files;
}

cli_case bad(const char* name, std::vector<std::string> args, int number)
{
    return {name, "vx4list", std::move(args), prog, "", "",
            err_prefix + "Invalid command line argument: " + std::to_string(number) + "\n", 1, {}};
}

// A run that lists nothing needs no disassembler.
cli_case nothing(const char* name, std::vector<std::string> args, file_map files, const std::string& inname,
                 const std::string& outfile)
{
    return {name, "vx4list", std::move(args), std::move(files), "", "", "", 0, {{outfile, heading(inname + ": nothing to list")}}};
}

std::string mz(uint16_t header_paras, const std::string& image)
{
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

// A directory of its own on PATH with `script` as ndisasm in it.
test_support::run_setup with_fake_ndisasm(const std::string& script, const file_map& files = prog)
{
    test_support::run_setup setup{files, "", {"PATH=$DIR/bin:/usr/bin:/bin"}, {"bin/ndisasm"}};
    setup.files["bin/ndisasm"] = script;
    return setup;
}

// A run whose disassembler is missing or fails: no listing, and one message.
cli_case no_listing(const char* name, const std::string& script)
{
    cli_case c{name, "vx4list", {"prog"}, prog, "", "", err_prefix + list_test::no_ndisasm, 1, {}};
    if (script.empty()) {
        c.with.env = {"PATH=$DIR/none"};
        return c;
    }
    c.files["bin/ndisasm"] = script;
    c.with.env = {"PATH=$DIR/bin:/usr/bin:/bin"};
    c.with.executables = {"bin/ndisasm"};
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Disassembler, ListCommandLine,
    ::testing::Values(
        no_listing("missing", ""),
        no_listing("failure_status", "#!/bin/sh\nexit 3\n"),
        no_listing("killed", "#!/bin/sh\nkill -9 $$\n"),
        no_listing("no_listing_text", "#!/bin/sh\necho 'this is no listing'\n"),
        no_listing("good_lines_then_a_failure_status",
                   "#!/bin/sh\necho '00000100  B409              mov ah,0x9'\nexit 1\n"),
        no_listing("too_few_bytes_listed", "#!/bin/sh\necho '00000100  B409              mov ah,0x9'\n"),
        // Endless output that goes wrong at its second line: the run must
        // stop it, not wait for it.
        no_listing("endless_output", "#!/bin/sh\nyes '00000100  90                nop'\n"),
        no_listing("output_without_a_line_end", "#!/bin/sh\nhead -c 200000 /dev/zero\n")),
    test_support::case_name);

// ndisasm's words as a stand-in that runs the real one recorded them.
std::string recorded_arguments(const std::vector<std::string>& args, const file_map& files,
                               std::string* listing = nullptr)
{
    const std::string real = test_support::find_on_path("ndisasm").value_or("");
    const test_support::program_run run = run_program(
        "vx4list", args, with_fake_ndisasm("#!/bin/sh\necho \"$@\" > args.txt\nexec '" + real + "' \"$@\"\n", files));
    EXPECT_EQ(run.status, 0) << run.err;
    if (listing)
        *listing = run.files.count("PROG.DIS") ? run.files.at("PROG.DIS") : "";
    return run.files.count("args.txt") ? run.files.at("args.txt") : "";
}

TEST(ListDisassembler, IsAskedForExactlyTheStretch)
{
    if (!test_support::find_on_path("ndisasm"))
        GTEST_SKIP() << "ndisasm is not on PATH (Debian package nasm)";
    EXPECT_EQ(recorded_arguments({"prog"}, prog), "-b 16 -o 0x100 PROG.COM\n");
    EXPECT_EQ(recorded_arguments({"prog", "-B102"}, prog), "-b 16 -o 0x102 -e 2 PROG.COM\n");
    EXPECT_EQ(recorded_arguments({"prog", "-HP0"}, {{"PROG.EXE", mz(2, com_bytes)}}), "-b 16 -o 0x0 -e 32 PROG.EXE\n");
    // A stretch that ends early is a private copy of its bytes, gone afterwards.
    std::string listing;
    const std::string words = recorded_arguments({"prog", "-B101", "-E102"}, prog, &listing);
    ASSERT_TRUE(words.starts_with("-b 16 -o 0x101 /tmp/vx4list.")) << words;
    EXPECT_FALSE(std::filesystem::exists(words.substr(words.rfind(' ') + 1, words.size() - words.rfind(' ') - 2)));
    EXPECT_EQ(visible(listing), visible(heading("PROG.COM: disassembly of 00101h to 00102h") +
                                        "\t\tOR\tBP,CX\t\t\t;00101 09CD\n"));
}

// The .EXE file is looked for before the .COM file, whatever the case of either.
cli_case exe_before_com()
{
    cli_case c{"exe_before_com_whatever_the_case", "vx4list", {"prog"},
               {{"prog.com", com_bytes}, {"Prog.Exe", mz(2, "\xC3")}}, "", "", "", 0,
               {{"PROG.DIS", heading("PROG.EXE: disassembly of 00000h to 00000h") + "\t\tRET\t\t\t\t;00000 C3\n"}}};
    c.with.needs = {"ndisasm"};
    return c;
}

INSTANTIATE_TEST_SUITE_P(Names, ListCommandLine, ::testing::Values(exe_before_com()), test_support::case_name);

TEST(ListNames, ComFoundWhateverTheCase)
{
    if (!test_support::find_on_path("ndisasm"))
        GTEST_SKIP() << "ndisasm is not on PATH (Debian package nasm)";
    test_support::program_run com = run_program("vx4list", {"PROG"}, {{"prog.com", com_bytes}});
    EXPECT_EQ(com.status, 0) << com.err;
    EXPECT_TRUE(com.files["PROG.DIS"].starts_with(heading("PROG.COM: disassembly of 00100h to 00104h")));
}

}  // namespace
