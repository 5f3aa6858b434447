// vx4data: assembler data definitions from a stretch of a binary file.
#include "extraction.h"
#include "frame/tool_streams.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4data::run, frame::keyboard_use::console_pause);
}
