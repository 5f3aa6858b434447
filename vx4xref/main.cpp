// vx4xref: the cross-reference of a disassembly listing.
#include "frame/tool_streams.h"
#include "xref_driver.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4xref::run, frame::keyboard_use::console_pause);
}
