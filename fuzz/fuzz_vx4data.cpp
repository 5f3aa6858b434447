// Fuzzes the data extractor on any file with any option words and any
// .ARG command file.
//
// Input (see fuzz_harness.h): the control byte, then the option words, one
// a line, then SEP and the command file, then SEP and the bytes of the
// program file.  Control bits 0-2 choose the program's name, where the
// file is put and the command file's name (or none); bit 7 repeats the
// file's bytes past the first 16,383-byte read window.
#include <cstdint>
#include <iterator>

#include "extraction.h"
#include "fuzz_harness.h"

namespace {

struct named_files {
    const char* word;     // the program's name on the command line
    const char* file;     // where the input's bytes are put
    const char* argfile;  // where the command file is put; empty: nowhere
};

constexpr named_files names[] = {
    {"prog.exe", "PROG.EXE", "PROG.ARG"}, {"PROG.COM", "prog.com", "prog.arg"},
    {"sub/prog.bin", "sub/PROG.BIN", "PROG.ARG"}, {"prog", "PROG", "PROG.ARG"},
    {"a..b", "A..B", "A..B.ARG"}, {"prog.exe", "PROG.EXE", "OTHER.ARG"},
    {"prog.exe", "PROG.EXE", ""}, {"/?", "PROG.EXE", "PROG.ARG"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 3);
    const named_files& name = names[fuzz::name_choice(input.control, std::size(names))];
    fuzz::run_setup setup = fuzz::command_setup(input, {"vx4data", name.word});
    const bool large = (input.control & 0x80u) != 0;
    setup.files = {{name.file, large ? fuzz::repeated_past(input.parts[2], 40000) : input.parts[2]}};
    if (*name.argfile)
        setup.files.emplace_back(name.argfile, fuzz::safe_names(input.parts[1]));
    fuzz::run_in_scratch(vx4data::run, setup);
    return 0;
}
