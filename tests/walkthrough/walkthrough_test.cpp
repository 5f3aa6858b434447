// Runs the README's walkthrough as a user would type it and checks that
// every command prints what the README shows after it.
//
// The commands are taken from the README itself: in the section
// "## Walkthrough", every indented line "    $ command" is one command, and
// the indented lines after it, up to the next command or the end of the
// block, are its output (standard output and standard error together, as
// a terminal shows them). They run one after the other in one shell, from
// a fresh directory that holds only `build` (the build tree), `samples`,
// `vx4data` and `vx4list` (with the shipped NASM preambles), as the top of
// a source tree does.
//
// The README shows what the terminal shows: tabs are expanded to stops
// every eight columns and spaces at the end of a line are invisible, and a
// code block cannot end in empty lines. The program's output is compared
// after the same three steps, and nothing else is changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

struct step {
    std::string command;
    std::string shown;  // the README's output lines, each ending in '\n'
};

using test_support::read_file;

std::vector<std::string> walkthrough_lines(const std::string& readme)
{
    std::vector<std::string> lines;
    std::istringstream in(readme);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            inside = line == "## Walkthrough";
            continue;
        }
        if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The commands and their shown outputs, in order.
std::vector<step> steps_of(const std::vector<std::string>& lines)
{
    std::vector<step> steps;
    bool in_block = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool indented = line.rfind("    ", 0) == 0;
        if (!indented && !line.empty()) {
            in_block = false;
            continue;
        }
        if (indented && line.rfind("    $ ", 0) == 0) {
            steps.push_back({line.substr(6), ""});
            in_block = true;
            continue;
        }
        if (!in_block)
            continue;
        if (line.empty()) {
            // An empty line belongs to the block only when more of it follows.
            size_t next = i + 1;
            while (next < lines.size() && lines[next].empty())
                ++next;
            if (next == lines.size() || lines[next].rfind("    ", 0) != 0) {
                in_block = false;
                continue;
            }
            steps.back().shown += "\n";
        } else {
            steps.back().shown += line.substr(4) + "\n";
        }
    }
    return steps;
}

// The text as a terminal shows it: tabs expanded, line-end spaces dropped,
// no empty lines at the end, every line ended.
std::string as_shown(const std::string& bytes)
{
    std::string text;
    std::string line;
    auto end_line = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + "\n";
        line.clear();
    };
    for (char c : bytes) {
        if (c == '\n')
            end_line();
        else if (c == '\t')
            line.append(8 - line.size() % 8, ' ');
        else
            line += c;
    }
    if (!line.empty())
        end_line();
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
        text.pop_back();
    if (text == "\n")
        text.clear();
    return text;
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

TEST(Walkthrough, EveryCommandPrintsWhatTheReadmeShows)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH: the walkthrough assembles listings with NASM (Debian package nasm)";

    const std::vector<step> steps = steps_of(walkthrough_lines(read_file(fs::path(VX_SOURCE_DIR) / "README.md")));
    ASSERT_GE(steps.size(), 8u) << "the README has no walkthrough with commands";

    test_support::scratch_dir top;   // where the user stands
    test_support::scratch_dir kept;  // the outputs, out of the user's sight
    fs::create_directory_symlink(fs::path(VX_BUILD_DIR), top.path() / "build");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "samples", top.path() / "samples");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "vx4data", top.path() / "vx4data");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "vx4list", top.path() / "vx4list");

    // Pasted twice in a row into the same shell: the second round starts
    // where the first one ended, with what it left behind.
    const auto output_of = [&](int round, size_t i) {
        return kept.path() / (std::to_string(round) + "." + std::to_string(i));
    };
    std::string script = "cd " + quoted(top.path().string()) + " || exit 99\n";
    for (int round = 1; round <= 2; ++round)
        for (size_t i = 0; i < steps.size(); ++i)
            script += "{ " + steps[i].command + "\n} >" + quoted(output_of(round, i).string()) +
                      " 2>&1 </dev/null\n";
    const fs::path script_path = kept.path() / "walkthrough.sh";
    test_support::write_file(script_path, script);
    test_support::child_options shell;
    shell.argv = {"bash", script_path.string()};
    const int status = test_support::run_child(shell).status;
    ASSERT_TRUE(status >= 0 && status < 128 && status != 99) << "the shell could not run:\n" << script;

    for (int round = 1; round <= 2; ++round)
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ": $ " + steps[i].command);
            const std::string printed = read_file(output_of(round, i));
            EXPECT_EQ(test_support::visible(as_shown(printed)), test_support::visible(steps[i].shown));
        }
}

}  // namespace
