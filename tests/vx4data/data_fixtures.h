// Shared fixtures of the data extractor tests: the fixed texts, and builders
// for listing lines laid out in their columns (tab compression off).
#pragma once

#include <string>
#include <vector>

#include "tests/support/cli_case.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

namespace data_test {

inline const std::string banner = test_support::opening_of("vx4data").err;

inline const std::string usage =
    "COMMAND LINE:  vx4data filename [-argument -argument...]\n"
    "Arguments:\n"
    "     -A<filename>  APPEND to Output File Name.\n"
    "     -A1           OUTPUT all code and data in ALL DB's.\n"
    "     -A2           OUTPUT all code and data in ALL DW's.\n"
    "     -A3           OUTPUT all code and data as data with NO DW's.\n"
    "     -A4           OUTPUT all code and data in ALL DW OFFSET's.\n"
    "     -B<hex#>      Beginning File Location (including PSP header size).\n"
    "     -BS<hex#>     Base Segment (Subtracted from labels for DEBUG compatib.).\n"
    "     -D            Turn DUPS() output OFF.\n"
    "     -DS<hex#>     Set DATA SEGMENT (for data labels).\n"
    "     -E<hex#>      Ending File Location (including PSP header size).\n"
    "     -F            DATA FILTER. Output Probable Data Areas ONLY.\n"
    "     -HP<hex#>     CODE ORIGIN or PSP Header Size.\n"
    "     -I            DO NOT use filename.ARG command file.\n"
    "     -O<filename>  Output File: filename.DAT (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n"
    "     -W<hex#>      LABEL Individual Data Location as DW (Word).\n"
    "     -X<hex#>      LABEL Individual Data Location as DB (Byte).\n"
    "     -Y<hex#>      LABEL Individual Data Location as DW OFFSET.";

inline const std::string& err_prefix = test_support::short_err_prefix;

// The framing lines around a listing body, without tab compression.
inline std::string framed(const std::string& body)
{
    return "_DATA   SEGMENT PARA PUBLIC 'DATA'\nASSUME  DS:_DATA\n\n\n" + body +
           "\n\n_DATA   ENDS\n        END\n";
}

// The same with tab compression at 8.
inline std::string framed_tabs(const std::string& body)
{
    return "_DATA\tSEGMENT PARA PUBLIC 'DATA'\nASSUME\tDS:_DATA\n\n\n" + body +
           "\n\n_DATA\tENDS\n\tEND\n";
}

inline std::string padded(std::string text, size_t width)
{
    if (text.size() < width)
        text.resize(width, ' ');
    return text;
}

// One item line: label, directive, operand and comment in their columns.
// `bytes` are the comment's hexadecimal bytes, `chars` a word's characters.
inline std::string item(const std::string& label, const std::string& directive,
                        const std::string& operand, const std::string& loc,
                        const std::string& bytes = "", const std::string& chars = "")
{
    std::string line = padded(label, 8) + padded(directive, 8) + padded(operand, 24) + ";" + loc +
                       "  " + bytes;
    if (!chars.empty())
        line += std::string(16, ' ') + chars;
    return line + "\n";
}

inline std::string db(const std::string& operand, const std::string& loc, const std::string& bytes = "",
                      const std::string& label = "")
{
    return item(label, "DB", operand, loc, bytes);
}

inline std::string dw(const std::string& operand, const std::string& loc, const std::string& bytes,
                      const std::string& chars, const std::string& label = "")
{
    return item(label, "DW", operand, loc, bytes, chars);
}

// A text of 23 to 48 characters: empty line, operand line, empty line and
// the comment alone from column 41.
inline std::string long_text(const std::string& text, const std::string& loc, const std::string& label = "")
{
    return "\n" + padded(label, 8) + "DB      \"" + text + "\"\n\n" + std::string(40, ' ') + ";" + loc +
           "  \n";
}

inline std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A row in which vx4data lists FILE.BIN holding `bytes` with `args`, tab
// compression off, and ends normally with the listing `out`.
inline test_support::cli_case list_row(const char* name, std::string bytes, std::vector<std::string> args,
                                       std::string out)
{
    args.insert(args.begin(), {"FILE.BIN", "-T0"});
    return {{name}, "vx4data", std::move(args), {{"FILE.BIN", std::move(bytes)}}, "", std::move(out), "", 0, {}};
}

// Runs vx4data with `args` on FILE.BIN holding `bytes`, tab compression off.
inline test_support::program_run list(const std::string& bytes, std::vector<std::string> args = {},
                                      const char* name = "FILE.BIN")
{
    args.insert(args.begin(), {name, "-T0"});
    return test_support::run_program("vx4data", args, {{name, bytes}});
}

}  // namespace data_test
