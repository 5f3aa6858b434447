// Whole-line entry, bounded by the 24 characters of the line buffer.
#include "line_entry.h"

namespace vx4calc {

entry_status read_whole_line(std::istream& in, entry_line& line)
{
    std::size_t length = 0;
    bool any = false;
    bool refused = false;
    for (;;) {
        const auto c = in.get();
        if (c == std::istream::traits_type::eof()) {
            if (!any)
                return entry_status::end_of_input;
            break;
        }
        any = true;
        if (c == '\n')
            break;
        // An overlong line is read to its end and dropped whole, so that no
        // part of it is taken as a command of its own.  A NUL byte would cut
        // the text short without a trace, so it refuses the line as well.
        if (length == entry_line::capacity || c == 0)
            refused = true;
        else
            line.text[length++] = static_cast<char>(c);
    }
    line.text[length] = '\0';
    line.pos = 0;
    return refused ? entry_status::refused : entry_status::line;
}

}  // namespace vx4calc
