// Shared texts and helpers of the listing program's tests: its opening
// lines and usage text, the statements of a listing, and the label rows of
// a cross-reference report.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/openings.h"

namespace list_test {

inline const std::string banner = test_support::opening_of("vx4list").err;
inline const std::string& err_prefix = test_support::err_prefix;
inline const std::string usage =
    " \n"
    "COMMAND LINE:  vx4list filename[.EXE|.COM] [-argument -argument...]\n"
    " \n"
    "Arguments:\n"
    "     -B<hex#>      Beginning Address to list (including code origin).\n"
    "     -C<hex#>      Code entry point (an address as listed; repeatable).\n"
    "     -E<hex#>      Ending Address to list (including code origin).\n"
    "     -HP<hex#>     CODE ORIGIN (default: 0 for an MZ file, else 100h).\n"
    "     -L            Straight listing from the first byte (no code walk).\n"
    "     -O<filename>  Output File: filename.DIS.\n"
    "                   (Output File MUST NOT exist).\n";

// The NASM preamble shipped for the listings.
inline const std::string preamble = VX_LIST_SOURCE_DIR "/vx4list.mac";

// The bytes NASM makes of `source` (with `preamble_file` first, when
// given); empty when it fails.
std::string assemble(const std::string& source, const std::string& preamble_file = "");

// The three comment lines a listing begins with.
inline std::string heading(const std::string& title)
{
    const std::string rule = ";" + std::string(71, '-') + "\n";
    return rule + ";- " + title + "\n" + rule;
}

// One statement of a listing, cut at its tabs and its address comment.
struct statement {
    std::string label;     // without its colon
    std::string mnemonic;
    std::string operands;
    uint32_t address = 0;
    bool addressed = false;  // the line shows its address
    std::string bytes;
    bool after_procedure = false;  // a ";Procedure" line stands before it
    std::string line;
};

// Every statement of `listing`; comment lines only mark the one after them.
std::vector<statement> statements(const std::string& listing);

// Every use of every label L..... in `listing` (the label field and the
// operands), each with the address of its statement, in listing order.
std::map<std::string, std::vector<uint32_t>> label_uses(const std::string& listing);

// The rows of a cross-reference report whose name is a label L.....: the
// addresses listed, continuation lines included.
std::map<std::string, std::vector<uint32_t>> report_labels(const std::string& report);

// Whether the cross-referencer's console output holds nothing but its
// progress lines and its closing "Writing to File" line.
bool only_progress_and_end(const std::string& out, const std::string& outname);

}  // namespace list_test
