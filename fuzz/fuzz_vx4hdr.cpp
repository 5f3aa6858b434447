// Fuzzes the header reporter on any file with any option words.
//
// Input (see fuzz_harness.h): the control byte, then the option words, one
// a line, then SEP and the bytes of the program file.  Control bits 0-2
// choose the program's name and where the file is put.
#include <cstdint>
#include <iterator>

#include "fuzz_harness.h"
#include "header_report.h"

namespace {

constexpr fuzz::named_file names[] = {
    {"prog", "PROG.EXE"},     {"prog", "prog.exe"},  {"PROG.EXE", "PROG.EXE"}, {"sub/prog", "sub/Prog.Exe"},
    {"a..b", "A..B.EXE"},     {"prog.com", "PROG.COM"}, {"prog", "PROG.DAT"},  {"/?", "PROG.EXE"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 2);
    const fuzz::named_file& name = names[fuzz::name_choice(input.control, std::size(names))];
    fuzz::run_setup setup = fuzz::command_setup(input, {"vx4hdr", name.word});
    setup.files = {{name.file, input.parts[1]}};
    if (fuzz::report_exists(input.control))
        setup.files.emplace_back("PROG.HDR", "");
    fuzz::run_in_scratch(vx4hdr::run, setup);
    return 0;
}
