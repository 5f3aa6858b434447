// The state of one report tool's run: its variant and streams, where the
// report goes and under which name, its buffer, the tab spacing and its
// stops, and the paged writer's pages.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "fd_output.h"
#include "line_builder.h"
#include "report_buffer.h"
#include "tool_streams.h"
#include "tool_variant.h"

namespace frame {

// The longest name a program takes or builds: the system's path limit
// less its terminating zero, so that every name the system can open fits.
inline constexpr size_t name_capacity = PATH_MAX - 1;

enum class report_target { console, file, printer };

struct tool_context {
    tool_context(const tool_variant& variant, tool_streams& io);

    const tool_variant& variant;
    tool_streams& io;

    // Every report byte goes through this buffer to the console (until
    // start-up chooses otherwise), the file or the spooler.  A run hands
    // the rest on by ending with close_output or quit.
    report_buffer buffer;
    report_target target = report_target::console;
    // The name of the file or the printer that the report goes to, as a failed
    // write names it (report_output.h sets it; empty on the console).
    std::string report_name;
    int16_t tab_spacing;
    // The tab stops of the spacing that report_rules saw last.
    tab_stops stops{0};

    // The paged writer's pages (see start_pages): the heading text of page
    // N, the lines a page holds, the page begun last and its lines so far.
    struct pages {
        std::function<std::string(int page)> heading;
        int length = 0;
        int number = 0;
        int lines = 0;
    } pages;

    std::unique_ptr<report_sink> sink;  // file or spooler behind the buffer
    std::string line;                   // put_line builds its text here

    bool on_console() const { return target == report_target::console; }
};

}  // namespace frame
