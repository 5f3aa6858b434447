// Shared fixtures of the header reporter tests.
#pragma once

#include <string>

#include "tests/support/mz_builder.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

namespace hdr_test {

inline const std::string banner = test_support::opening_of("vx4hdr").err;

inline const std::string usage =
    "VX4HDR Ver 1.0 - EXE File Header Program\n"
    " \n"
    "COMMAND LINE:  vx4hdr filename[.EXE] [-argument -argument...]\n"
    " \n"
    "Arguments:\n"
    "     -O<filename>  Output File: filename.HDR.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -X            DO NOT Ouput relocatable items.\n";

// The file of the worked values: 290h bytes, three header paragraphs,
// CS:IP 0000:0000, SS:SP 0026:0100, no relocation items.
inline test_support::mz_file worked_file()
{
    test_support::mz_file f;
    f.header_paras = 3;
    f.init_ss = 0x26;
    f.init_sp = 0x100;
    f.image.assign(0x260, '\0');
    return f;
}

// Its report as the console shows it.
inline const std::string worked_report =
    "\n"
    "Program                     = PROG.EXE\n"
    "File size                   = 290h - 656d\n"
    "Program size                = 260h - 608d\n"
    "Size of header              = 0030h\n"
    "Overlay Number              = 0\n"
    "Checksum                    = 0000h\n"
    "\n"
    "Code Segment                = 0000h\n"
    "Instruction Pointer         = 0000h\n"
    "CS:IP - Start               = 0000:0000 - 00000h\n"
    "\n"
    "Stack Segment               = 0026h\n"
    "Stack Offset (and size)     = 0100h - 256d\n"
    "SS:SP - Stack               = 0026:0100 - 00260h to 00360h\n"
    "\n"
    "Number of relocation items  = 0\n"
    "First Relocation Address    = 001Ch\n";

}  // namespace hdr_test
