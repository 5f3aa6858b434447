// vx4calc: the interactive integer calculator for 8086 address and bit arithmetic.
#include "dialogue.h"
#include "frame/tool_streams.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4calc::run, frame::keyboard_use::key_entry);
}
