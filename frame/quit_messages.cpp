// Message tables.  The data extractor ends most of its messages with a full
// stop and sends codes 1 to 4 to the console; the others write plain
// messages to standard error.  A name that does not fit a name buffer is
// refused with code 9 in every tool.  The header reporter checks its writes
// once, at the end, and so has a code 8 as well.  The listing program adds
// codes of its own for the disassembler it runs and for a broken MZ header.
#include "quit_messages.h"

namespace frame {
namespace {

constexpr quit_text none{nullptr, false};
constexpr quit_text to_err(const char* f) { return {f, false}; }
constexpr quit_text to_out(const char* f) { return {f, true}; }

constexpr quit_text too_long = to_err("Name too long (79 characters at most): %s\n");

}  // namespace

const quit_messages vx4data_messages{{
    none,
    to_out("Can't open input file: %s.\n"),
    to_out("Can't open output file: %s.\n"),
    to_out("Not enough memory available.\n"),
    to_out("Invalid command line argument: %d.\n"),
    to_err("Invalid command file line: %d\n"),
    to_err("Output file already exists: %s\n"),
    none,
    to_err("Writing to: %s\n"),
    too_long,
}};

const quit_messages vx4comp_messages{{
    to_err("Program terminated normally\n"),
    to_err("Can't open input file: %s\n"),
    to_err("Can't open output file: %s\n"),
    to_err("Not enough memory available\n"),
    to_err("Invalid command line argument: %d\n"),
    none,
    to_err("Output file already exists: %s\n"),
    none,
    to_err("Writing to: %s\n"),
    too_long,
}};

const quit_messages vx4xref_messages{{
    none,
    to_err("Can't open input file: %s\n"),
    to_err("Can't open output file: %s\n"),
    to_err("Not enough memory available\n"),
    to_err("Invalid command line argument: %d\n"),
    none,
    to_err("Output file already exists: %s\n"),
    none,
    to_err("Writing to: %s\n"),
    too_long,
}};

const quit_messages vx4hdr_messages{{
    none,
    to_err("Can't open input file: %s\n"),
    to_err("Can't open output file: %s\n"),
    to_err("Not enough memory available\n"),
    to_err("Invalid command line argument: %d\n"),
    none,
    to_err("Output file already exists: %s\n"),
    to_err("File: %s - not .EXE\n"),
    to_err("Writing to: %s\n"),
    too_long,
}};

const quit_messages vx4list_messages{{
    none,
    to_err("Can't open input file: %s\n"),
    to_err("Can't open output file: %s\n"),
    to_err("Not enough memory available\n"),
    to_err("Invalid command line argument: %d\n"),
    none,
    to_err("Output file already exists: %s\n"),
    none,
    to_err("Writing to: %s\n"),
    too_long,
    to_err("Can't run ndisasm (install the Debian package nasm)\n"),
    to_err("File: %s - EXE header larger than the file\n"),
}};

}  // namespace frame
