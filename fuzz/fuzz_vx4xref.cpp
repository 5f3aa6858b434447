// Fuzzes the cross-referencer on any listing with any option words.
//
// Input (see fuzz_harness.h): the control byte, then the option words, one
// a line, then SEP and the bytes of the listing.  Control bits 0-2 choose
// the listing's name and where the file is put.
#include <cstdint>
#include <iterator>

#include "fuzz_harness.h"
#include "xref_driver.h"

namespace {

constexpr fuzz::named_file names[] = {
    {"prog", "PROG.DIS"},       {"prog", "prog.dis"},     {"PROG.DIS", "PROG.DIS"}, {"sub/prog", "sub/prog.DIS"},
    {"prog.txt", "PROG.TXT"},   {"a..b", "A..B.DIS"},     {"prog", "PROG.LST"},     {"/?", "PROG.DIS"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 2);
    const fuzz::named_file& name = names[fuzz::name_choice(input.control, std::size(names))];
    fuzz::run_setup setup = fuzz::command_setup(input, {"vx4xref", name.word});
    setup.files = {{name.file, input.parts[1]}};
    if (fuzz::report_exists(input.control))
        setup.files.emplace_back("PROG.XRF", "");
    fuzz::run_in_scratch(vx4xref::run, setup);
    return 0;
}
