// The numbered messages of the report tools: the base table they share, and
// the way a tool puts its own messages in its place.  A name that does not
// fit a name buffer is refused with code 9 in every tool.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "tool_variant.h"

namespace frame {

using quit_messages = std::array<quit_text, quit_code_count>;

constexpr quit_text to_stderr(const char* format) { return {format, false}; }
constexpr quit_text to_stdout(const char* format) { return {format, true}; }

// The messages every tool writes alike, to standard error; a code without
// a message is one the tool never raises.  Code 9 states the limit of
// name_capacity (name_buffers.cpp holds the two together).
inline constexpr quit_messages base_messages{{
    {nullptr, false},
    to_stderr("Can't open input file: %s\n"),
    to_stderr("Can't open output file: %s\n"),
    to_stderr("Not enough memory available\n"),
    to_stderr("Invalid command line argument: %d\n"),
    {nullptr, false},
    to_stderr("Output file already exists: %s\n"),
    {nullptr, false},
    to_stderr("Writing to: %s\n"),
    to_stderr("Name too long (4095 characters at most): %s\n"),
}};

// One message of a tool in place of the base table's.
struct message_override {
    quit_code code;
    quit_text text;
};

// `base` with each of `overrides` in its code's place.
constexpr quit_messages with_messages(quit_messages base, std::initializer_list<message_override> overrides)
{
    for (const message_override& o : overrides)
        base[static_cast<size_t>(o.code)] = o.text;
    return base;
}

inline constexpr const char short_error_prefix[] = "\nERROR: ";  // the data extractor's
inline constexpr const char error_prefix[] = "\n\nERROR: ";

}  // namespace frame
