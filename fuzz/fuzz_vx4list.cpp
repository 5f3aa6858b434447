// Fuzzes the listing program on any program file and any option words:
// the decoding, the walk from the entry points, the data stretches and the
// statements' text.
//
// Input (see fuzz_harness.h): the control byte, then the option words, one
// a line, then SEP and the bytes of the program file.  Control bits 0-2
// choose the program's name and where the file is put.
#include <cstdint>
#include <iterator>

#include "fuzz_harness.h"
#include "list_driver.h"

namespace {

constexpr fuzz::named_file names[] = {
    {"prog", "PROG.EXE"},     {"prog", "prog.com"},   {"PROG.COM", "PROG.COM"}, {"sub/prog", "sub/PROG.EXE"},
    {"prog.bin", "PROG.BIN"}, {"a..b", "A..B.EXE"},   {"prog", "PROG.DAT"},     {"/?", "PROG.EXE"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 2);
    const fuzz::named_file& name = names[fuzz::name_choice(input.control, std::size(names))];
    fuzz::run_setup setup = fuzz::command_setup(input, {"vx4list", name.word});
    setup.files = {{name.file, input.parts[1]}};
    if (fuzz::report_exists(input.control))
        setup.files.emplace_back("PROG.DIS", "");
    fuzz::run_in_scratch(vx4list::run, setup);
    return 0;
}
