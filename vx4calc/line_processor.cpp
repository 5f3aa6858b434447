// The steps of a command line: Q, the colon scan, the command table, base
// suffixes, number reading, the zero rule and the final operation.
#include "line_processor.h"

#include <cstring>

#include "frame/ascii.h"
#include "frame/hex_reader.h"
#include "help_text.h"
#include "operations.h"
#include "result_format.h"

namespace vx4calc {
namespace {

using frame::is_digit;
using frame::is_hex_digit;

class line_steps {
public:
    line_steps(calc_state& st, entry_line& line, std::ostream& out)
        : st_(st), line_(line), out_(out)
    {
    }

    line_end run()
    {
        line_.pos = 0;
        for (;;) {
            pending_op_ = no_op;
            upper_case_rest();
            if (at() == 'Q') {
                if (st_.seg_display == seg_form::none)
                    return line_end::quit;
                // Leaving segment work; the Q itself is then a character without a command.
                st_.seg_display = seg_form::none;
                st_.value = st_.previous;
            }
            colon_scan();
            if (at() != '\0' && !is_digit(at()))
                command();
            if (!finished_ && at() == 'M')
                finished_ = true;
            if (finished_)
                break;
            if (at() != '\0' && !is_hex_digit(at()))
                make_invalid();
            base_suffixes();
            bool number_read = !invalid_ && at() != '\0' && read_number();
            if (st_.value == 0 && !invalid_) {
                st_.previous = 0;
                st_.segment = 0;
            }
            if (!(number_read && at() != '\0' && !invalid_))
                break;
            // Characters follow the number: a new step, and this step's operation is dropped.
        }
        finish();
        return line_end::shown;
    }

private:
    char at() const { return line_.text[line_.pos]; }
    char* rest() { return line_.text + line_.pos; }

    // The rest of the line counts as "?": nothing more of it is read.
    void make_invalid()
    {
        invalid_ = true;
        line_.text[line_.pos] = '\0';
    }

    void upper_case_rest()
    {
        for (char* p = rest(); *p; ++p)
            *p = frame::upper_case(*p);
    }

    void colon_scan()
    {
        if (!std::strchr(rest(), ':'))
            return;
        st_.set_base(16);
        if (is_hex_digit(at()))
            st_.segment = segment_from_next;
        if (st_.seg_display == seg_form::none)
            st_.seg_display = std::strcmp(rest(), ":") == 0 ? seg_form::linear : seg_form::segment_offset;
    }

    void command()
    {
        const char c = at();
        const char next = line_.text[line_.pos + 1];  // at() is not the terminator
        switch (c) {
        case '+': case '-': case '*': case '/': case '%': case '&': case '|':
        case '^': case '~': case 'N': case '<': case '>': case '=':
            pending_op_ = c;
            ++line_.pos;
            break;
        case 'D':
        case 'H':
            st_.set_base(c == 'D' ? 10 : 16);
            pending_op_ = c;
            ++line_.pos;
            break;
        case 'B':
            st_.set_base(2);
            st_.short_mode = true;
            pending_op_ = c;
            ++line_.pos;
            break;
        case 'C':
            st_.value = st_.previous = st_.segment = 0;
            finished_ = true;
            break;
        case 'I':
            st_.short_mode = !st_.short_mode;
            ++line_.pos;
            break;
        case 'M':
            st_.rpn_mode = !st_.rpn_mode;
            break;  // the M stays and ends the line
        case 'S':
            st_.set_base(2);
            if (next == 'L' || next == 'R') {
                pending_op_ = next == 'L' ? '<' : '>';
                line_.pos += 2;
            } else {
                make_invalid();
            }
            break;
        case 'R':
            st_.set_base(2);
            if (next == 'L' || next == 'R') {
                pending_op_ = next == 'L' ? rotate_left_op : rotate_right_op;
                line_.pos += 2;
            } else if (is_hex_digit(next)) {
                pending_op_ = rotate_right_op;  // the digit stays: it is the count
                ++line_.pos;
            } else {
                make_invalid();
            }
            break;
        case ':':
            segment_command();
            break;
        case '?':
            write_help(out_);
            make_invalid();
            break;
        default:
            make_invalid();
            break;
        }
    }

    void segment_command()
    {
        if (std::strcmp(rest(), ":") == 0 && st_.segment != segment_from_next) {
            // A lone colon only switches the display; it stays, an invalid character.
            st_.seg_display =
                st_.seg_display == seg_form::segment_offset ? seg_form::linear : seg_form::segment_offset;
            return;
        }
        pending_op_ = ':';
        ++line_.pos;
        if (st_.segment == segment_from_next && at() != '\0')
            st_.segment = st_.value;
    }

    // Cuts the rest of the line at the last `letter`; true when there was one.
    bool cut_at_last(char letter)
    {
        char* found = std::strrchr(rest(), letter);
        if (found)
            *found = '\0';
        return found != nullptr;
    }

    void base_suffixes()
    {
        if (st_.display_base != 16 && cut_at_last('B'))
            st_.set_base(2);
        if (cut_at_last('H'))
            st_.set_base(16);
        if (st_.display_base != 16 && cut_at_last('D'))
            st_.set_base(10);
    }

    // The digit scan covers the whole rest of the line, so a hexadecimal
    // digit anywhere after the number makes it hexadecimal too.
    unsigned conversion_base()
    {
        if (st_.display_base != 2 && st_.display_base != 10)
            return 16;
        const signed char limit = st_.display_base == 2 ? '1' : '9';
        const char* p = rest();
        // Compared as signed bytes: bytes from 128 up never end the scan.
        while (*p && static_cast<signed char>(*p) <= limit)
            ++p;
        return is_hex_digit(*p) ? 16 : static_cast<unsigned>(st_.display_base);
    }

    // Reads one unsigned 32-bit number; false when no digit was there.  On
    // overflow the number is all ones and the overflowing digit is left to
    // begin the next number.
    bool read_number()
    {
        const unsigned base = conversion_base();
        const std::size_t start = line_.pos;
        uint64_t number = 0;
        for (unsigned d; (d = frame::hex_value(at())) < base; ++line_.pos) {
            uint64_t next = number * base + d;
            if (next > 0xFFFFFFFFu) {
                number = 0xFFFFFFFFu;
                break;
            }
            number = next;
        }
        if (line_.pos == start)
            return false;
        if (number != 0) {
            st_.previous = st_.value;
            st_.value = static_cast<uint32_t>(number);
        }
        return true;
    }

    void finish()
    {
        op_outcome outcome = carry_out(st_, pending_op_);
        if (outcome == op_outcome::divide_by_zero)
            out_ << "\n***  divide by zero!  ***\n";
        if (outcome == op_outcome::invalid)
            invalid_ = true;
        out_ << result_line(st_, invalid_);
    }

    calc_state& st_;
    entry_line& line_;
    std::ostream& out_;
    char pending_op_ = no_op;
    bool invalid_ = false;
    bool finished_ = false;
};

}  // namespace

line_end process_line(calc_state& st, entry_line& line, std::ostream& out)
{
    return line_steps(st, line, out).run();
}

}  // namespace vx4calc
