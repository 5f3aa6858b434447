// Fuzzes the calculator on any standard input, in both entry modes, with
// keys from a pipe or from a keyboard.
//
// Input (see fuzz_harness.h): the control byte, then what standard input
// holds, then SEP and the keys the keyboard gives (0 and one more code is
// an extended key).  Control bits 0-1 choose the command line (none, "?",
// --help, --version); bit 2 gives a keyboard with the keys; bit 3 starts
// in key-by-key entry (a first line "M"); bit 5 makes every write to the
// console fail.
#include <cstdint>

#include "dialogue.h"
#include "fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::fuzz_input input = fuzz::split_input(data, size, 2);
    static const frame::tool_args command_lines[] = {
        {"vx4calc"}, {"vx4calc", "?"}, {"vx4calc", "--help"}, {"vx4calc", "--version"}};
    fuzz::run_setup setup;
    setup.args = command_lines[input.control & 3u];
    if ((input.control & 4u) != 0) {
        setup.keys = fuzz::keys_kind::from_text;
        setup.key_text = input.parts[1];
    }
    setup.input = ((input.control & 8u) != 0 ? "M\n" : "") + input.parts[0];
    setup.console_fails = (input.control & 0x20u) != 0;
    fuzz::run_in_scratch(vx4calc::run, setup);
    return 0;
}
