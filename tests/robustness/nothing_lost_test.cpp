// Nothing is lost: a refused run leaves an existing output file as it was,
// to the byte and to the nanosecond of its modification time; appending
// only adds; and a run whose writes fail part-way leaves exactly what was
// written before, and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "robust_fixtures.h"
#include "tests/support/named_case.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

using namespace robust_test;
using test_support::file_map;
using test_support::visible;

namespace {

using RefusedRun = test_support::cli_table;

TEST_P(RefusedRun, LeavesTheExistingFileUntouched) { test_support::expect_cli_case(GetParam()); }

const std::string kept = "KEEP ME\n";
std::string exists(const std::string& name) { return err_prefix + "Output file already exists: " + name + "\n"; }

// A refused run of `program` that finds `kept_name` holding "KEEP ME\n".
test_support::cli_case refused(const char* name, const char* program, std::vector<std::string> args,
                               test_support::file_map files, const std::string& kept_name, std::string out,
                               std::string err)
{
    files[kept_name] = kept;
    test_support::cli_case c{{name}, program, std::move(args), std::move(files), "", std::move(out), std::move(err), 1, {}};
    c.with.untouched = {kept_name};
    return c;
}

const file_map data_prog{{"PROG.BIN", "AB"}};
const file_map xref_prog{{"PROG.DIS", "LABEL1:\tNOP\t;00010\n"}};

// An existing output that is a link: the file it names stays as it was.
test_support::cli_case refused_through_a_link()
{
    test_support::cli_case c = refused("xref_output_is_a_link", "vx4xref", {"prog"}, xref_prog, "KEEP", "",
                                       exists("PROG.XRF"));
    c.with.links = {{"PROG.XRF", "KEEP"}};
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    All, RefusedRun,
    ::testing::Values(
        refused("data_output_exists", "vx4data", {"prog.bin", "-Oout"}, data_prog, "OUT.DAT", "",
                data_err_prefix + "Output file already exists: OUT.DAT\n"),
        // Appending opens the file only after every option has been read.
        refused("data_append_then_a_bad_option", "vx4data", {"prog.bin", "-Aout", "-Q"}, data_prog, "OUT.DAT",
                "Invalid command line argument: 4.\n",
                data_err_prefix),
        refused("data_append_then_a_bad_command_file_line", "vx4data", {"prog.bin", "-Aout"},
                {{"PROG.BIN", "AB"}, {"PROG.ARG", "-Q\n"}}, "OUT.DAT", "",
                data_err_prefix + "Invalid command file line: 2\n"),
        refused("data_append_with_a_missing_input", "vx4data", {"nope.bin", "-Aout"}, {}, "OUT.DAT",
                "Can't open input file: NOPE.BIN.\n", ""),
        refused("comp_output_exists", "vx4comp", {"a.com", "b.com", "-Oout"}, {{"A.COM", "A"}, {"B.COM", "B"}},
                "OUT.CMP", "", exists("OUT.CMP")),
        refused("xref_default_output_exists", "vx4xref", {"prog"}, xref_prog, "PROG.XRF", "", exists("PROG.XRF")),
        refused("xref_output_exists_in_other_case", "vx4xref", {"prog"}, xref_prog, "prog.xrf", "",
                exists("PROG.XRF")),
        refused_through_a_link(),
        refused("hdr_output_exists", "vx4hdr", {"prog", "-Oout"}, {{"PROG.EXE", small_exe("AB")}}, "OUT.HDR", "",
                exists("OUT.HDR")),
        refused("list_output_exists", "vx4list", {"prog.com"}, {{"PROG.COM", "\xC3"}}, "PROG.DIS", "",
                exists("PROG.DIS"))),
    test_support::case_name);

file_map with_arg(file_map files, const std::string& arg)
{
    files["PROG.ARG"] = arg;
    return files;
}

const std::string data_listing = data_framed("\tDB\t\"AB\"\t\t\t;00100\t\n");

using Append = test_support::cli_table;

TEST_P(Append, OnlyAddsToTheFile) { test_support::expect_cli_case(GetParam()); }

const file_map earlier{{"PROG.BIN", "AB"}, {"OUT.DAT", "EARLIER\n"}};

INSTANTIATE_TEST_SUITE_P(
    Data, Append,
    ::testing::Values(
        test_support::cli_case{"on_the_command_line", "vx4data", {"prog.bin", "-Aout"}, earlier, "", "", "", 0,
                               {{"OUT.DAT", "EARLIER\n" + data_listing}}},
        test_support::cli_case{"in_the_command_file", "vx4data", {"prog.bin"}, with_arg(earlier, "-Aout\n"), "", "",
                               "", 0, {{"OUT.DAT", "EARLIER\n" + data_listing}}}),
    test_support::case_name);

// A run whose report file may grow to `limit` bytes only.
struct cut_run : test_support::named_case {
    const char* program;
    std::vector<std::string> args;  // the report is written to `report`
    file_map files;
    std::string report;
    std::string earlier;  // already in the report file (appending)
    uint64_t limit;
    std::string err;      // after the opening lines
};

using CutRun = test_support::case_table<cut_run>;

TEST_P(CutRun, LeavesExactlyWhatWasWrittenAndSaysSo)
{
    const cut_run& c = GetParam();
    // The whole report, from a run without the limit.
    const test_support::program_run whole = test_support::run_program(c.program, c.args, c.files);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string full = whole.files.at(c.report);
    ASSERT_GT(full.size(), c.limit) << "the report must outgrow the limit";

    test_support::scratch_dir dir;
    file_map files = c.files;
    if (!c.earlier.empty())
        files[c.report] = c.earlier;
    test_support::run_limits limits;
    limits.timeout_ms = 10000;
    limits.file_size_limit = c.limit;
    const test_support::program_run run =
        test_support::run_program_in(dir.path().string(), c.program, c.args, {files, "", {}, {}}, limits);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(visible(run.err), visible(opening_of(c.program).err + c.err));
    // The file filled up to the limit: the earlier bytes, then the report's
    // own first bytes.
    const std::string written = full.substr(0, c.limit - c.earlier.size());
    EXPECT_EQ(visible(run.files.at(c.report)), visible(c.earlier + written));
}

std::string bytes_0_to_255(int times)
{
    std::string bytes;
    for (int t = 0; t < times; ++t)
        for (int b = 0; b < 256; ++b)
            bytes += static_cast<char>(b);
    return bytes;
}

std::string other_bytes(size_t n)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i)
        bytes += static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

std::string labels_listing(int count)
{
    std::string text;
    char line[64];
    for (int i = 0; i < count; ++i) {
        snprintf(line, sizeof line, "LABEL%03d:\tNOP\t;%05X 90\n", i, 0x100 + i);
        text += line;
    }
    return text;
}

std::string calls_to_the_next(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += std::string("\xE8\x00\x00", 3);
    return bytes;
}

std::string writing_to(const std::string& name) { return err_prefix + "Writing to: " + name + "\n"; }

INSTANTIATE_TEST_SUITE_P(
    All, CutRun,
    ::testing::Values(
        cut_run{{"data_output"}, "vx4data", {"prog.bin", "-Oout"}, {{"PROG.BIN", bytes_0_to_255(12)}}, "OUT.DAT", "",
                1000, data_err_prefix + "Writing to: OUT.DAT\n"},
        cut_run{{"data_append"}, "vx4data", {"prog.bin", "-Aout"}, {{"PROG.BIN", bytes_0_to_255(12)}}, "OUT.DAT",
                "EARLIER\n", 1000, data_err_prefix + "Writing to: OUT.DAT\n"},
        cut_run{{"comp_output"}, "vx4comp", {"a.com", "b.com", "-Oout"},
                {{"A.COM", bytes_0_to_255(12)}, {"B.COM", other_bytes(3072)}}, "OUT.CMP", "", 300,
                writing_to("OUT.CMP")},
        cut_run{{"xref_output"}, "vx4xref", {"prog"}, {{"PROG.DIS", labels_listing(300)}}, "PROG.XRF", "", 1000,
                writing_to("PROG.XRF")},
        cut_run{{"hdr_output"}, "vx4hdr", {"prog", "-Oout"}, {{"PROG.EXE", small_exe("AB")}}, "OUT.HDR", "", 300,
                writing_to("OUT.HDR")},
        // Each instruction calls the next: a label and a ";Procedure" line
        // make the listing larger than the scratch file, which the limit
        // must let through (a scratch file cut short is code 3).
        cut_run{{"list_output"}, "vx4list", {"prog.com"}, {{"PROG.COM", calls_to_the_next(1000)}}, "PROG.DIS", "",
                40000, writing_to("PROG.DIS")}),
    test_support::case_name);

}  // namespace
