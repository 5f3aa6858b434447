// Runs a built program the way a user does: argv, a scratch directory with
// files in it, bytes on standard input; collects everything it leaves.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_support {

// Relative path -> contents, for files put in the directory and files found.
using file_map = std::map<std::string, std::string>;

struct program_run {
    std::string out;
    std::string err;
    int status = -1;     // exit status, or 128 + signal number
    file_map files;      // every regular file in the directory afterwards
};

// Full path of a built program, e.g. program_path("vx4hdr").
std::string program_path(const std::string& name);

struct run_setup {
    file_map files;                    // put in the directory before the run
    std::string input;                 // piped to standard input
    std::vector<std::string> env;      // "NAME=value", added to or replacing the environment
    std::vector<std::string> executables;  // files of `files` to make executable
};

// Runs `program` with `args` (argv[1...]) in a new empty directory prepared
// by `setup`; the directory is removed afterwards.  The path "$DIR" in an
// env value stands for that directory.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const run_setup& setup);

inline program_run run_program(const std::string& program, const std::vector<std::string>& args,
                               const file_map& files = {}, const std::string& input = "")
{
    return run_program(program, args, run_setup{files, input, {}, {}});
}

// Text of a byte string with non-printing bytes escaped, for readable diffs.
std::string visible(const std::string& bytes);

}  // namespace test_support
