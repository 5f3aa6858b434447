// The process side of a tool: real streams, the terminal, signals.
#include <csignal>
#include <iostream>
#include <memory>
#include <unistd.h>

#include "tool_streams.h"

namespace frame {

int main_entry(int argc, char** argv, tool_entry entry, keyboard_use use)
{
    // A spooler or a reader that went away makes a failed write, not a death.
    signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);

    bool terminal = isatty(STDIN_FILENO) &&
                    (use == keyboard_use::key_entry || isatty(STDOUT_FILENO));
    std::unique_ptr<terminal_keyboard> keys;
    if (terminal)
        keys = std::make_unique<terminal_keyboard>(STDIN_FILENO);

    tool_args args(argv, argv + argc);
    tool_streams io{std::cin, std::cout, std::cerr, keys.get()};
    int status = entry(args, io);
    std::cout.flush();
    std::cerr.flush();
    return status;
}

}  // namespace frame
