// Shared texts and helpers of the comparator tests.
#pragma once

#include <string>

#include "tests/support/cli_case.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

namespace comp_test {

inline const std::string opening = test_support::opening_of("vx4comp").out;

inline const std::string usage =
    "\n"
    "COMMAND LINE:  vx4comp filename1.ext filename2.ext [-argument -argument...]\n"
    "\n"
    "Filename1 is original file. Filename2 is reassembled file to compare.\n"
    "\n"
    "Arguments:\n"
    "     -1<hex#>      Beginning File Location for filename1.\n"
    "     -2<hex#>      Beginning File Location for filename2.\n"
    "     -E            Compare files with .EXE headers.\n"
    "     -HP<hex#>     CODE ORIGIN or PSP Header Size.\n"
    "     -O<filename>  Output File: filename.CMP.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n"
    "\n";

inline const std::string title = "VX4COMP - VX486 (TM) Intelligent File Comparison\n";
inline const std::string& err_prefix = test_support::err_prefix;
inline const std::string normal_end = "Program terminated normally\n";

// The heading before the first difference row, without tabs.
inline const std::string heading =
    "Address1  ch  File1  File2  ch  Address2  difference\n"
    "--------  --  -----  -----  --  --------  ----------\n";

// The file-name lines of files 1 and 2.
inline std::string file_lines(const std::string& name1, const std::string& name2)
{
    return "\nFile1: " + name1 + "\nFile2: " + name2 + "\n\n";
}

// A row in which vx4comp compares A.COM and B.COM holding `a` and `b` with
// `options`, report without tabs, and ends normally with `report` after
// the file-name lines.
inline test_support::cli_case compare_row(const char* name, std::string a, std::string b,
                                          const std::vector<std::string>& options, const std::string& report)
{
    std::vector<std::string> args{"a.com", "b.com", "-T0"};
    args.insert(args.end(), options.begin(), options.end());
    return {{name}, "vx4comp", std::move(args), {{"A.COM", std::move(a)}, {"B.COM", std::move(b)}}, "",
            file_lines("A.COM", "B.COM") + report, "", 0, {}};
}

// Runs vx4comp on A.COM and B.COM holding `a` and `b`, report without tabs;
// returns its standard output after the opening and the file-name lines.
inline std::string compare_report(const std::string& a, const std::string& b,
                                  std::vector<std::string> options = {})
{
    std::vector<std::string> args{"a.com", "b.com", "-T0"};
    args.insert(args.end(), options.begin(), options.end());
    test_support::program_run run = test_support::run_program("vx4comp", args, {{"A.COM", a}, {"B.COM", b}});
    const std::string head = opening + file_lines("A.COM", "B.COM");
    if (run.status != 0 || !run.err.empty() || run.out.compare(0, head.size(), head) != 0)
        return "unexpected run: status " + std::to_string(run.status) + ", err " +
               test_support::visible(run.err) + ", out " + test_support::visible(run.out);
    return run.out.substr(head.size());
}

}  // namespace comp_test
