// The table of the programs' fixed texts.
#include "openings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace test_support {

namespace {

// Constant-initialized, so that fixtures of other files may use the table
// while they are initialized.
constexpr const char* data_title = "VX4DATA Ver 1.0 - Data Extraction Program\n";
constexpr const char* comp_title = "VX4COMP Ver 1.0 - Intelligent File Comparison\n";
constexpr const char* xref_title = "VX4XREF - Cross-Reference\n";
constexpr const char* hdr_title = "VX4HDR Ver 1.0 - EXE File Header Program\n";
constexpr const char* list_title = "VX4LIST Ver 1.0 - Disassembly Listing Program\n";
constexpr const char* calc_title = "VX4CALC Ver 1.0 - Command Line Integer Calculator\n";

// The answer to --version: the banner and the title, without the opening's
// empty line.
std::string version(const char* title) { return banner_line.substr(1) + title; }

}  // namespace

const std::vector<program_texts>& all_program_texts()
{
    static const std::vector<program_texts> table{
        {"vx4data", {"", banner_line + data_title + "\n"}, version(data_title), short_err_prefix},
        {"vx4comp", {banner_line + comp_title, ""}, version(comp_title), err_prefix},
        {"vx4xref", {"", banner_line + xref_title}, version(xref_title), err_prefix},
        // vx4hdr's title belongs to its usage text, not to its opening.
        {"vx4hdr", {"", banner_line}, version(hdr_title), err_prefix},
        {"vx4calc", {banner_line + calc_title + "\n(press ?<ENTER> for help)\n\n", ""}, version(calc_title),
         err_prefix},
        {"vx4list", {"", banner_line + list_title}, version(list_title), err_prefix},
    };
    return table;
}

const program_texts& program_texts_of(const std::string& program)
{
    for (const program_texts& texts : all_program_texts())
        if (texts.program == program)
            return texts;
    ADD_FAILURE() << "no opening lines for " << program << " in tests/support/openings.cpp";
    static const program_texts none;
    return none;
}

std::vector<std::string> built_programs()
{
    std::vector<std::string> names;
    std::istringstream list(VX_TOOL_LIST);
    for (std::string name; std::getline(list, name, ',');)
        names.push_back(name);
    return names;
}

}  // namespace test_support
