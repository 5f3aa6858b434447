// Key-by-key entry with its ending rules, from a terminal or a pipe.
#include "key_entry.h"

#include "frame/ascii.h"
#include "frame/hex_reader.h"

namespace vx4calc {
namespace {

constexpr int no_key = -1;
constexpr int extended_key = 0x100;  // a cursor or function key: 0 and one more code
constexpr int end_of_file_key = 0x04;  // Ctrl-D, which the raw terminal passes as a byte
constexpr int delete_key = 0x7F;  // what the Backspace key sends on most terminals

int next_key(frame::tool_streams& io)
{
    if (io.keys) {
        int key = io.keys->read_key();
        if (key == 0) {
            io.keys->read_key();  // the second half belongs to the same key
            return extended_key;
        }
        return key < 0 ? no_key : key;
    }
    const auto c = io.in.get();
    return c == std::istream::traits_type::eof() ? no_key : static_cast<int>(c);
}

bool is_control(int key) { return key == extended_key || key < 0x20 || key == delete_key; }

// Whether `key`, following the kept keys text[0..length), ends the entry.
bool ends_entry(char key, const char* text, std::size_t length)
{
    if (length == 0)
        return !frame::is_digit(key);
    const char last = text[length - 1];
    if (key == 'R' && (last == 'R' || last == 'S'))
        return true;  // RR and SR are complete commands
    return !(frame::is_hex_digit(key) || key == 'R' || key == 'S');
}

}  // namespace

entry_status read_key_entry(frame::tool_streams& io, entry_line& line)
{
    io.out.flush();
    std::size_t length = 0;
    entry_status status = entry_status::line;
    for (;;) {
        const int key = next_key(io);
        if (key == no_key || (io.keys && key == end_of_file_key && length == 0)) {
            // What was kept before the end is still an entry.
            if (length == 0)
                status = entry_status::end_of_input;
            break;
        }
        char c = is_control(key) ? '\0' : static_cast<char>(key);
        c = frame::upper_case(c);
        const bool ends = is_control(key) || ends_entry(c, line.text, length);
        if (!is_control(key)) {
            io.out.put(static_cast<char>(key));
            io.out.flush();
            line.text[length++] = c;
        }
        if (ends || length == entry_line::capacity)
            break;
    }
    line.text[length] = '\0';
    line.pos = 0;
    if (io.keys)
        io.keys->release();
    if (status == entry_status::line) {
        io.out.put('\n');
        io.out.flush();
    }
    return status;
}

}  // namespace vx4calc
