// Compiled as a program is: a frame header is found, a sibling program's is not.
#include "frame/tool_context.h"
#include "vx4hdr/mz_header.h"
