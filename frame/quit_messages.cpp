// Message tables: the messages every report tool shares, and each tool's
// own.  The data extractor ends most of its messages with a full stop and
// sends codes 1 to 4 to the console; the others write plain messages to
// standard error.  A name that does not fit a name buffer is refused with
// code 9 in every tool.  The header reporter checks its writes once, at the
// end, and so has a code 8 as well.  The listing program adds codes of its
// own for the disassembler it runs and for a broken MZ header.
#include "quit_messages.h"

namespace frame {

constinit const quit_messages vx4data_messages = with_messages(base_messages, {
    {no_input, to_stdout("Can't open input file: %s.\n")},
    {no_output, to_stdout("Can't open output file: %s.\n")},
    {no_memory, to_stdout("Not enough memory available.\n")},
    {bad_argument, to_stdout("Invalid command line argument: %d.\n")},
    {bad_command_file_line, to_stderr("Invalid command file line: %d\n")},
});

constinit const quit_messages vx4comp_messages = with_messages(base_messages, {
    {normal_end, to_stderr("Program terminated normally\n")},
});

constinit const quit_messages vx4xref_messages = base_messages;

constinit const quit_messages vx4hdr_messages = with_messages(base_messages, {
    {not_exe, to_stderr("File: %s - not .EXE\n")},
});

constinit const quit_messages vx4list_messages = with_messages(base_messages, {
    {no_disassembler, to_stderr("Can't run ndisasm (install the Debian package nasm)\n")},
    {bad_header, to_stderr("File: %s - EXE header larger than the file\n")},
});

}  // namespace frame
