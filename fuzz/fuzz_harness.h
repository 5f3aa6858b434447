// The pieces every fuzz harness shares: the split of a fuzz input into its
// parts, the private scratch directory with stand-ins for the child
// programs, safe file names, and one in-process run of a program.
//
// A fuzz input is laid out as
//
//     <control byte> <part 0> SEP <part 1> SEP ... <last part>
//
// where SEP is the four bytes "\n%%\n".  The control byte's bits are given
// by each harness; a part that is missing is empty, and the last part runs
// to the end of the input, separators and all, so that a binary file kept
// there may hold any bytes.  A part of option words holds one word a line
// ('\n' ends a word; an empty part holds none).
//
// Every option word and command-file line has its directory separators
// made harmless before the run: a '/' or '\' is kept at a line's first
// byte (an option prefix), or after it only when the line does not begin
// with one, the two bytes before it are letters or digits and the byte
// after it is one too.  Any other becomes '_'.  So a name may reach the
// subdirectory "sub" ("-Osub/x"), but never an absolute path or "..": no
// run can touch a file outside the scratch directory.  The program's own
// file-name words come from each harness's table, never from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "frame/tool_streams.h"

namespace fuzz {

struct fuzz_input {
    uint8_t control = 0;
    std::vector<std::string> parts;  // exactly as many as asked for
};

// Splits `data` into the control byte and `count` parts.
fuzz_input split_input(const uint8_t* data, size_t size, size_t count);

// The lines of `part` as words, each made safe.
std::vector<std::string> option_words(std::string_view part);

// `text` with every separator that could leave the scratch directory
// replaced, line by line.
std::string safe_names(std::string_view text);

// `bytes` repeated until they are at least `size` long (none stay none):
// a file large enough to cross a read window from a small input.
std::string repeated_past(std::string_view bytes, size_t size);

// How the children behave in this run: the stand-in lpr ends with
// `child_status`.
struct child_setup {
    int child_status = 0;
};

// The keyboard of a run: none, or keys that arrive at some calls of
// key_waiting; chosen by two control bits.
enum class keys_kind { none, every_call, now_and_then, from_text };

struct run_setup {
    frame::tool_args args;
    std::vector<std::pair<std::string, std::string>> files;  // written in the work directory
    std::string input;      // standard input
    keys_kind keys = keys_kind::none;
    std::string key_text;   // the keys of keys_kind::from_text, in order (0: an extended key's first half)
    bool console_fails = false;  // every write to standard output fails
    child_setup children;
};

// The bits of the control byte that the report programs' harnesses share:
// bits 0-2 choose the file-name words from the harness's table, bits 3-4
// the keyboard (none, a key at every test, now and then, none), bit 5 makes
// every write to the console fail, bit 6 makes the children end with
// status 1 (lpr without reading a byte), bit 7 (where a harness does not
// give it a use of its own) puts a file where the default report name
// points, so that the report cannot be created.
run_setup report_setup(uint8_t control);
inline size_t name_choice(uint8_t control, size_t table_size) { return (control & 7u) % table_size; }
inline bool report_exists(uint8_t control) { return (control & 0x80u) != 0; }

// One row of a harness's table of file names: the name word on the
// command line, and where the input's bytes are put.
struct named_file {
    const char* word;
    const char* file;
};

// report_setup for `input`'s control byte, with the command line
// `command` (the program and its name words) followed by the option words
// of the input's first part.
run_setup command_setup(const fuzz_input& input, std::initializer_list<const char*> command);

// Runs `entry` in the scratch work directory (made once per process) on
// in-memory streams, then removes every file the run left and goes back
// to the directory it was called in.  Aborts when the exit status is
// neither 0 nor 1.
int run_in_scratch(frame::tool_entry entry, const run_setup& setup);

}  // namespace fuzz
