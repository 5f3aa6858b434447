// Runs a built program the way a user does: argv, a scratch directory with
// files in it, bytes on standard input; collects everything it leaves.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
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
    std::string dir;     // the directory it ran in (removed by now)
    bool timed_out = false;  // killed when its time ran out (status 128 + SIGKILL)
};

// Full path of a built program, e.g. program_path("vx4hdr").
std::string program_path(const std::string& name);

struct run_setup {
    file_map files;                    // put in the directory before the run
    std::string input;                 // piped to standard input
    std::vector<std::string> env;      // "NAME=value", added to or replacing the environment
    std::vector<std::string> executables;  // files of `files` to make executable
};

// Entries besides regular files to put in the directory.
struct other_entries {
    std::vector<std::string> dirs;                           // empty directories
    std::vector<std::pair<std::string, std::string>> links;  // symbolic link name, target
};

// Runs `program` with `args` (argv[1...]) in a new empty directory prepared
// by `setup`; the directory is removed afterwards.  The path "$DIR" in an
// argument or an env value stands for that directory.
program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const run_setup& setup, const other_entries& entries = {});

inline program_run run_program(const std::string& program, const std::vector<std::string>& args,
                               const file_map& files = {}, const std::string& input = "")
{
    return run_program(program, args, run_setup{files, input, {}, {}});
}

// What a run may be held to, beyond its files and input.
struct run_limits {
    int timeout_ms = 0;            // killed after this long; 0 waits for ever
    uint64_t file_size_limit = 0;  // RLIMIT_FSIZE of the program, SIGXFSZ ignored; 0 for none
    uint64_t address_space_limit = 0;  // RLIMIT_AS of the program in bytes; 0 for none
    std::string stdout_path;       // opened as standard output in place of the pipe ("/dev/full")
};

// Runs `program` in the existing directory `dir`, after putting `setup`'s
// files there, and leaves the directory as the run left it; `files` of the
// result lists its regular files.  "$DIR" stands for `dir`, as above.
program_run run_program_in(const std::string& dir, const std::string& program,
                           const std::vector<std::string>& args, const run_setup& setup,
                           const run_limits& limits = {});

// Text of a byte string with non-printing bytes escaped, for readable diffs.
std::string visible(const std::string& bytes);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace test_support
