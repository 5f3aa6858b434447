// vx4comp: the resynchronising comparison of a program and its rebuilt twin.
#include "comp_driver.h"
#include "frame/tool_streams.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4comp::run, frame::keyboard_use::console_pause);
}
