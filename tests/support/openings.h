// The programs' fixed texts, in one place for every test: the opening lines
// each writes before anything else, on each stream, the answer to --version
// and the prefix of its error messages.
#pragma once

#include <string>
#include <vector>

namespace test_support {

// The suite's banner line, which every opening begins with.
inline const std::string banner_line = "\nVX486 Disassembler Utilities\n";

// The error prefix of every program but vx4data, and vx4data's.
inline const std::string err_prefix = "\n\nERROR: ";
inline const std::string short_err_prefix = "\nERROR: ";

// The opening lines a program writes before anything else, on each stream.
struct opening {
    std::string out;
    std::string err;
};

struct program_texts {
    std::string program;
    opening start;
    std::string version;  // the answer to --version
    std::string error_prefix;
};

// One row for each program; program_texts_of fails the test for a program
// with no row.
const std::vector<program_texts>& all_program_texts();
const program_texts& program_texts_of(const std::string& program);

inline opening opening_of(const std::string& program) { return program_texts_of(program).start; }

// The programs the build makes, in the order of the build's list.
std::vector<std::string> built_programs();

}  // namespace test_support
