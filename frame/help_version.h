// The two words every Linux program answers, --help and --version, read
// before any other rule of the command line.
#pragma once

#include <ostream>

#include "tool_streams.h"

namespace frame {

enum class linux_word { none, help, version };

// What the first argument asks for: exactly "--help", exactly "--version",
// or anything else (which keeps the program's own rules).
linux_word linux_word_of(const tool_args& args);

// The answer to --version: the suite banner line and the program's title line.
void write_version(std::ostream& out, const char* title);

// The answer to --help: `text` as it stands, ended with a line feed when it
// does not end with one already.
void write_help(std::ostream& out, const char* text);

}  // namespace frame
