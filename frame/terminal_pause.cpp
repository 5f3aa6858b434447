// The console pause, read from the run's keyboard when it has one.
#include "terminal_pause.h"

namespace frame {

void console_pause(tool_context& ctx)
{
    keyboard* keys = ctx.io.keys;
    if (!keys)
        return;
    // A person is watching: each line shows as it is written, as on a
    // line-buffered terminal, and before any pause.  Without a keyboard
    // the lines go on in large writes.
    ctx.buffer.flush();
    if (!keys->key_waiting())
        return;
    int key = keys->read_key();
    if (key > 0)
        keys->read_key();  // the pause: wait for the key that resumes
}

}  // namespace frame
