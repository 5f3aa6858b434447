// One row of a command-line table: the words, the files put in the scratch
// directory, and everything the run must leave: both streams, the exit
// status and the files written.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "named_case.h"
#include "run_program.h"

namespace test_support {

struct cli_case : named_case {
    std::vector<std::string> args;
    file_map files;
    std::string out;  // after `out_before` of expect_cli_case
    std::string err;  // after `err_before`
    int status;
    file_map files_after;  // files written, or changed from what was put there
};

// "$DIR" in an argument stands for the scratch directory; in an expected
// text, for that directory as the programs show it: upper-cased.
inline std::string with_dir(std::string text, std::string dir)
{
    for (char& ch : dir)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

// Runs `program` on the row and compares every stream, the status and the
// files, byte for byte.  `out_before` and `err_before` are the opening lines,
// which the answers to --help and --version come without.
inline void expect_cli_case(const std::string& program, const cli_case& c, const std::string& out_before,
                            const std::string& err_before)
{
    const bool answer = !c.args.empty() && (c.args[0] == "--help" || c.args[0] == "--version");
    program_run run = run_program(program, c.args, c.files);
    EXPECT_EQ(visible(run.out), visible((answer ? "" : out_before) + with_dir(c.out, run.dir)));
    EXPECT_EQ(visible(run.err), visible((answer ? "" : err_before) + with_dir(c.err, run.dir)));
    EXPECT_EQ(run.status, c.status);
    file_map expected = c.files;
    for (const auto& [name, bytes] : c.files_after)
        expected[name] = bytes;
    EXPECT_EQ(run.files, expected);
}

}  // namespace test_support
