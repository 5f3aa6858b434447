// The quit codes: the exit statuses of the report tools, each with its
// numbered message in a tool's table.
#pragma once

#include <cstdint>

namespace frame {

enum quit_code : int16_t {
    normal_end = 0,
    no_input = 1,
    no_output = 2,
    no_memory = 3,
    bad_argument = 4,
    bad_command_file_line = 5,
    output_exists = 6,
    not_exe = 7,
    write_failed = 8,
    name_too_long = 9,
    no_disassembler = 10,  // the disassembler cannot be started, or failed
    bad_header = 11,       // an MZ header that claims more bytes than the file has
};
inline constexpr int quit_code_count = 12;

}  // namespace frame
