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

#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct step {
    std::string command;
    std::string shown;  // the README's output lines, each ending in '\n'
};

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    if (std::system("command -v nasm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "nasm is not on PATH: the walkthrough assembles listings with NASM (Debian package nasm)";

    const std::vector<step> steps = steps_of(walkthrough_lines(read_file(fs::path(VX_SOURCE_DIR) / "README.md")));
    ASSERT_GE(steps.size(), 8u) << "the README has no walkthrough with commands";

    test_support::scratch_dir top;   // where the user stands
    test_support::scratch_dir kept;  // the outputs, out of the user's sight
    fs::create_directory_symlink(fs::path(VX_BUILD_DIR), top.path() / "build");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "samples", top.path() / "samples");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "vx4data", top.path() / "vx4data");
    fs::create_directory_symlink(fs::path(VX_SOURCE_DIR) / "vx4list", top.path() / "vx4list");

    std::string script = "cd " + quoted(top.path().string()) + " || exit 99\n";
    for (size_t i = 0; i < steps.size(); ++i)
        script += "{ " + steps[i].command + "\n} >" + quoted((kept.path() / std::to_string(i)).string()) +
                  " 2>&1 </dev/null\n";
    const fs::path script_path = kept.path() / "walkthrough.sh";
    std::ofstream(script_path, std::ios::binary) << script;
    const int status = std::system(("bash " + quoted(script_path.string()) + " </dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 99) << "the shell could not run:\n" << script;

    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("$ " + steps[i].command);
        const std::string printed = read_file(kept.path() / std::to_string(i));
        EXPECT_EQ(test_support::visible(as_shown(printed)), test_support::visible(steps[i].shown));
    }
}

}  // namespace
