// vx4list: a .DIS listing of a DOS program that tells code from data and assembles back to its bytes.
#include "frame/tool_streams.h"
#include "list_driver.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4list::run, frame::keyboard_use::console_pause);
}
