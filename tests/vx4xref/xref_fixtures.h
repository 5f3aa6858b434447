// Shared texts and helpers of the cross-referencer tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

namespace xref_test {

inline const std::string banner = test_support::opening_of("vx4xref").err;
inline const std::string& err_prefix = test_support::err_prefix;

inline const std::string usage =
    "VX4XREF - Cross-Reference\n"
    " \n"
    "COMMAND LINE:  vx4xref filename[.DIS] -o[outfile] [-argument -argument...]\n"
    "     (filename MUST have .DIS extension and be created by VX486.EXE).\n"
    " \n"
    "Arguments:\n"
    "     -A            Output ADDRESSES ONLY.\n"
    "     -B<line#>     Beginning Line Number in filename.DIS.\n"
    "     -C            Output ALL COMMENTS ONLY.\n"
    "     -C0           Comments: NONE.\n"
    "     -C1           Comments: 1st Line ONLY (default).\n"
    "     -C2           Comments: 2nd Line ONLY.\n"
    "     -C3           Comments: ALL.\n"
    "     -E<line#>     Ending Line Number in filename.DIS.\n"
    "     -L            Output BRANCH & DATA LABELS ONLY.\n"
    "     -N            Get Line Number Count from filename.DIS.\n"
    "     -O<filename>  Output File: filename.XRF.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n";

// The heading of a page, with its form feed and empty lines.
inline std::string heading(const std::string& outname, int page)
{
    char text[200];
    std::snprintf(text, sizeof text, "Vornex 486 (TM) - Cross-Reference : %-32sPage %3d\n\n", outname.c_str(),
                  page);
    // The first page has one empty line after its heading; a later page starts with a form feed on
    // its own line and has two.
    return page == 1 ? std::string(text) : "\f\n" + std::string(text) + "\n";
}

// One report line without tabs: a name in 17 columns and its addresses.
inline std::string row(const std::string& name, std::initializer_list<uint32_t> addrs)
{
    std::string line = name;
    // The check also guards the subtraction, which would wrap for a longer name. Such a name gets
    // no padding, and a continuation row takes an empty name.
    if (line.size() < 17)
        line.append(17 - line.size(), ' ');
    for (uint32_t a : addrs) {
        char text[16];
        // Five digits is a minimum: 0x1A2B3C4 prints all seven.
        std::snprintf(text, sizeof text, "  %05X", a);
        line += text;
    }
    return line + "\n";
}

// The first newline ends a progress line that is still open.
inline std::string console_end(const std::string& outname) { return "\n\nWriting to File: " + outname + "\n"; }

// The console of a run over a listing of `lines` lines (statements of one
// line each) written to `outname`: a progress line at every hundredth line,
// then the closing line.
inline std::string console_of(size_t lines, const std::string& outname)
{
    std::string text;
    for (size_t line = 100; line <= lines; line += 100) {
        char progress[32];
        std::snprintf(progress, sizeof progress, "\nLINE: %8zu", line);
        text += progress;
    }
    return text + console_end(outname);
}

// A row in which vx4xref cross-references `listing` as PROG.DIS with
// `options` and ends normally, PROG.XRF holding `report`.
inline test_support::cli_case xref_row(const char* name, std::string listing, std::vector<std::string> options,
                                       std::string report)
{
    options.insert(options.begin(), "prog");
    const size_t lines = static_cast<size_t>(std::count(listing.begin(), listing.end(), '\n'));
    return {{name}, "vx4xref", std::move(options), {{"PROG.DIS", std::move(listing)}}, "",
            console_of(lines, "PROG.XRF"), "", 0, {{"PROG.XRF", std::move(report)}}};
}

// Cross-references `listing` as PROG.DIS with `options`.
inline test_support::program_run xref(const std::string& listing, const std::vector<std::string>& options = {})
{
    // The name goes in without its extension, and the report is PROG.XRF unless an option renames
    // it.
    std::vector<std::string> args{"prog"};
    args.insert(args.end(), options.begin(), options.end());
    return test_support::run_program("vx4xref", args, {{"PROG.DIS", listing}});
}

}  // namespace xref_test
