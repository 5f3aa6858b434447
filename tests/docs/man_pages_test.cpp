// The manual pages: each renders without a warning, has the sections of the
// suite's one layout in their order, and names every option that its
// program's usage text lists.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

using test_support::lines_of;

namespace {

// Each program's page is <program>/<program>.1 in the source tree.
std::string page_of(const std::string& program) { return program + "/" + program + ".1"; }

const std::vector<std::string> layout = {"NAME",      "SYNOPSIS",    "DESCRIPTION", "OPTIONS", "FILES",
                                         "EXIT STATUS", "DIAGNOSTICS", "EXAMPLES",    "NOTES",   "SEE ALSO"};

struct command_result {
    std::string output;  // standard error, then standard output
    int status = -1;
};

command_result run_groff(const std::vector<std::string>& options, const std::string& page)
{
    test_support::child_options groff;
    groff.argv = {"groff", "-man"};
    groff.argv.insert(groff.argv.end(), options.begin(), options.end());
    groff.argv.push_back(page);
    const test_support::child_run run = test_support::run_child(groff);
    return {run.err + run.out, run.status};
}

// The option words of a usage text: the word that begins each of its
// option lines ("     -HP<hex#>  ..." gives -HP).
std::vector<std::string> usage_options(const std::string& usage)
{
    std::vector<std::string> options;
    for (const std::string& line : lines_of(usage)) {
        const size_t at = line.find_first_not_of(" \t");
        if (at == 0 || at == std::string::npos || line[at] != '-')
            continue;
        size_t end = at + 1;
        while (end < line.size() && (std::isupper(static_cast<unsigned char>(line[end])) ||
                                     std::isdigit(static_cast<unsigned char>(line[end]))))
            ++end;
        if (end > at + 1)
            options.push_back(line.substr(at, end - at));
    }
    return options;
}

// Whether `word` stands in `text` as an option of its own: not inside a
// longer option word (-B in -BS), though a value may follow it (-Bhex).
bool names_option(const std::string& text, const std::string& word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        const char after = at + word.size() < text.size() ? text[at + word.size()] : ' ';
        const bool joined_before = std::isalnum(static_cast<unsigned char>(before)) || before == '-';
        const bool joined_after = std::isupper(static_cast<unsigned char>(after)) ||
                                  std::isdigit(static_cast<unsigned char>(after));
        if (!joined_before && !joined_after)
            return true;
    }
    return false;
}

class ManPage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (!test_support::find_on_path("groff"))
            GTEST_SKIP() << "groff is not installed (Debian: groff-base): the manual pages are not checked";
        page_ = std::string(VX_SOURCE_DIR) + "/" + page_of(GetParam());
    }
    std::string page_;
};

TEST_P(ManPage, RendersWithoutAWarning)
{
    const command_result run = run_groff({"-ww", "-z"}, page_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
}

TEST_P(ManPage, HasTheSectionsInOrderAndNamesItsProgram)
{
    const command_result run = run_groff({"-Tascii", "-P-cbu"}, page_);
    ASSERT_EQ(run.status, 0) << run.output;
    // Section headings are the lines that start in the first column and
    // hold capitals only; the page's header and footer lines hold more.
    std::vector<std::string> headings;
    const std::vector<std::string> lines = lines_of(run.output);
    for (const std::string& line : lines)
        if (!line.empty() && std::isupper(static_cast<unsigned char>(line[0])) &&
            line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ ") == std::string::npos)
            headings.push_back(line);
    EXPECT_EQ(headings, layout);

    // The NAME line is "program - what it does", indented and adjusted: the
    // program's name, blanks, a dash and a blank.
    bool named = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != "NAME")
            continue;
        std::istringstream words(lines[i + 1]);
        std::string name, dash;
        words >> name >> dash;
        named = name == GetParam() && dash == "-";
    }
    EXPECT_TRUE(named) << "the NAME section names " << GetParam();
}

TEST_P(ManPage, NamesEveryOptionOfTheUsageText)
{
    // Wide lines and no hyphenation, so that no option word is split.
    const command_result run = run_groff({"-Tascii", "-P-cbu", "-rLL=300n", "-rHY=0"}, page_);
    ASSERT_EQ(run.status, 0) << run.output;
    const test_support::program_run help = test_support::run_program(GetParam(), {"--help"});
    ASSERT_EQ(help.status, 0);
    std::vector<std::string> options = usage_options(help.out);
    options.push_back("--help");
    options.push_back("--version");
    for (const std::string& option : options)
        EXPECT_TRUE(names_option(run.output, option)) << option << " is not in " << page_of(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPage, ::testing::ValuesIn(test_support::built_programs()),
                         [](const ::testing::TestParamInfo<std::string>& row) { return row.param; });

// The option words are found as the page test expects them.
TEST(ManPageTools, OptionWordsOfAUsageText)
{
    EXPECT_EQ(usage_options("COMMAND LINE:  x filename -o[outfile]\nArguments:\n     -A<filename>  Append.\n"
                            "     -A1           Mode.\n     -HP<hex#>     Origin.\n                   (MUST NOT)\n"),
              (std::vector<std::string>{"-A", "-A1", "-HP"}));
    EXPECT_TRUE(names_option("use -Bhex here", "-B"));
    EXPECT_FALSE(names_option("use -BShex here", "-B"));
    EXPECT_FALSE(names_option("use -A1 here", "-A"));
    EXPECT_TRUE(names_option("[-O[filename]]", "-O"));
}

}  // namespace
