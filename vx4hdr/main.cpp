// vx4hdr: the MZ executable header report.
#include "frame/tool_streams.h"
#include "header_report.h"

int main(int argc, char** argv)
{
    return frame::main_entry(argc, argv, vx4hdr::run, frame::keyboard_use::console_pause);
}
