// The one row of every table of command-line cases: a program run as a user
// runs it, and everything the run must leave.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "named_case.h"
#include "openings.h"
#include "run_program.h"

namespace test_support {

// What a file map cannot hold: entries of the scratch directory besides
// regular files, the environment, and where standard output goes.
struct special_entries {
    std::vector<std::string> fifos;        // FIFOs nobody writes to
    std::vector<std::string> dirs;         // empty directories
    std::vector<std::string> unreadable;   // links to a file this process cannot read
    std::vector<std::string> executables;  // files of the row's map to make executable
    std::vector<std::string> env;          // "NAME=value", "$DIR" standing for the directory
    std::string stdout_path;               // standard output instead of the pipe ("/dev/full")
    std::vector<std::pair<std::string, std::string>> links;  // symbolic link name, its target
    // Files of the row's map dated in the past before the run: their
    // modification times, to the nanosecond, must stay as they were.
    std::vector<std::string> untouched;
    // Programs the run needs on PATH: the row is skipped where one is missing.
    std::vector<std::string> needs;
};

struct cli_case : named_case {
    const char* program;
    std::vector<std::string> args;  // argv[1...]
    file_map files;                 // put in the scratch directory
    std::string input;              // piped to standard input
    std::string out;                // after the program's opening lines on standard output
    std::string err;                // after its opening lines on standard error
    int status;
    file_map files_after;  // files written, or changed from what was put there
    special_entries with = {};
};

// "$DIR" in an argument stands for the scratch directory; in an expected
// text, for that directory as the programs show it: upper-cased.
std::string with_dir(std::string text, std::string dir);

// Runs the row's program in a new scratch directory and compares both
// streams, the status and every file, byte for byte.  The opening lines
// come from openings.h; the answers to --help and --version, the first
// word, come without them.  A row with `unreadable` entries is skipped
// where no file refuses this process, and one that `needs` a program
// where PATH lacks it.  A run is killed after ten seconds.
void expect_cli_case(const cli_case& c);

// The fixture of a table of command-line rows: each table names it and
// gives it one test, `expect_cli_case(GetParam())`:
//     using DataCommandLine = test_support::cli_table;
using cli_table = case_table<cli_case>;

// A print spooler that writes the job it is given to printed.txt.
inline const std::string spooler_to_file = "#!/bin/sh\ncat > printed.txt\n";

// The row with `lpr` as the print spooler found first on PATH (the
// system's programs after it), or with no programs on PATH at all when
// `lpr` is empty.
cli_case with_spooler(cli_case c, const std::string& lpr);

// A path that cannot be read by this process: a file of mode 000 in `dir`,
// named ".locked", when permissions stop the reads (not for root), else a
// file of the kernel's that refuses even root; nothing when neither does.
std::optional<std::string> unreadable_target(const std::filesystem::path& dir);

}  // namespace test_support
