// Fuzzes the comparator on any pair of files with any option words.
//
// Input (see fuzz_harness.h): the control byte, then the option words, one
// a line, then SEP and the first file, then SEP and the second file.
// Control bits 0-2 choose the two names and where the files are put; bit 7
// repeats both files' bytes past the first 256 KiB read block.
#include <cstdint>
#include <iterator>

#include "comp_driver.h"
#include "fuzz_harness.h"

namespace {

struct named_files {
    const char* word1;  // the names on the command line
    const char* word2;
    const char* file1;  // where the two files' bytes are put
    const char* file2;
};

constexpr named_files names[] = {
    {"one.exe", "two.exe", "ONE.EXE", "TWO.EXE"}, {"ONE.COM", "two.com", "one.com", "TWO.COM"},
    {"one", "two", "ONE", "TWO"},                 {"sub/one.exe", "two.exe", "sub/ONE.EXE", "TWO.EXE"},
    {"one.exe", "one.exe", "ONE.EXE", "TWO.EXE"}, {"one.exe", "two.exe", "ONE.EXE", "TWO.BIN"},
    {"a..b", "two", "A..B", "TWO"},               {"/?", "two.exe", "ONE.EXE", "TWO.EXE"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 3);
    const named_files& name = names[fuzz::name_choice(input.control, std::size(names))];
    fuzz::run_setup setup = fuzz::command_setup(input, {"vx4comp", name.word1, name.word2});
    const size_t file_size = (input.control & 0x80u) != 0 ? 300000 : 0;
    setup.files = {{name.file1, fuzz::repeated_past(input.parts[1], file_size)},
                   {name.file2, fuzz::repeated_past(input.parts[2], file_size)}};
    fuzz::run_in_scratch(vx4comp::run, setup);
    return 0;
}
