// The dialogue loop: prompts, the two entry modes, and the ways it ends.
#include "dialogue.h"

#include "calc_state.h"
#include "frame/banner.h"
#include "frame/help_version.h"
#include "help_text.h"
#include "key_entry.h"
#include "line_entry.h"
#include "line_processor.h"
#include "result_format.h"

namespace vx4calc {
namespace {

constexpr char title[] = "VX4CALC Ver 1.0 - Command Line Integer Calculator";

// Asked for help, the calculator says what it is and shows its help text
// instead of starting.
void answer_help(std::ostream& out)
{
    out << title << "\n"
        << "Interactive calculator: start it with no arguments; vx4calc ? starts it showing this help.\n";
    write_help(out);
    out.flush();
}

const char* prompt(const calc_state& st)
{
    if (st.seg_display != seg_form::none)
        return "seg: or off = ";
    return st.rpn_mode ? "R = " : "= ";
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    switch (frame::linux_word_of(args)) {
    case frame::linux_word::help:
        answer_help(io.out);
        return 0;
    case frame::linux_word::version:
        frame::write_version(io.out, title);
        return 0;
    case frame::linux_word::none:
        break;
    }
    io.out << '\n' << frame::suite_banner << '\n' << title << "\n\n(press ?<ENTER> for help)\n\n";
    if (args.size() > 1 && !args[1].empty() && args[1][0] == '?')
        write_help(io.out);

    calc_state st;
    entry_line line;  // holds "0": the first pass shows the result line of 0
    entry_status entry = entry_status::line;
    for (;;) {
        if (entry == entry_status::refused)
            io.out << result_line(st, true);
        else if (process_line(st, line, io.out) == line_end::quit)
            break;
        io.out << prompt(st);
        io.out.flush();
        if (st.rpn_mode) {
            entry = read_key_entry(io, line);
        } else {
            if (io.keys)
                io.keys->release();  // the terminal's own line editing and echo
            entry = read_whole_line(io.in, line);
        }
        if (entry == entry_status::end_of_input)
            break;  // as Q does
    }
    io.out.flush();
    return 0;
}

}  // namespace vx4calc
