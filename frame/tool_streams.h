// The streams a program runs on: what main hands to a tool's run().
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "keyboard.h"

namespace frame {

struct tool_streams {
    std::istream& in;
    std::ostream& out;  // the console
    std::ostream& err;
    keyboard* keys = nullptr;  // the console keyboard; null: no key is ever waiting
};

// The command line: args[0] is the program name, as in argv.
using tool_args = std::vector<std::string>;

using tool_entry = int (*)(const tool_args& args, tool_streams& io);

// Which terminals a program needs before it reads the keyboard directly.
enum class keyboard_use {
    console_pause,  // the report pause: standard input and output are terminals
    key_entry,      // key-by-key entry: standard input is a terminal
};

// Runs a tool on the process's own streams and returns its exit status.
int main_entry(int argc, char** argv, tool_entry entry, keyboard_use use);

}  // namespace frame
