// The data extractor's start-up: the usage text, the options of the command
// line and of the .ARG command file, input and output, the MZ header, the
// region and the label list.
#include <algorithm>
#include <new>

#include "data_messages.h"
#include "extraction.h"
#include "frame/file_names.h"
#include "frame/hex_text.h"
#include "frame/line_writer.h"
#include "frame/mz_header.h"
#include "frame/name_buffers.h"
#include "frame/option_values.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "frame/text_reader.h"

namespace vx4data {

const frame::tool_variant data_variant{
    .title_lines = "VX4DATA Ver 1.0 - Data Extraction Program\n\n",
    .opening_to_stdout = false,
    .version_title = "VX4DATA Ver 1.0 - Data Extraction Program",
    .usage_prefixes = "-/\\",
    .usage_words = 1,
    .usage_text =
    "COMMAND LINE:  vx4data filename [-argument -argument...]\n"
    "Arguments:\n"
    "     -A<filename>  APPEND to Output File Name.\n"
    "     -A1           OUTPUT all code and data in ALL DB's.\n"
    "     -A2           OUTPUT all code and data in ALL DW's.\n"
    "     -A3           OUTPUT all code and data as data with NO DW's.\n"
    "     -A4           OUTPUT all code and data in ALL DW OFFSET's.\n"
    "     -B<hex#>      Beginning File Location (including PSP header size).\n"
    "     -BS<hex#>     Base Segment (Subtracted from labels for DEBUG compatib.).\n"
    "     -D            Turn DUPS() output OFF.\n"
    "     -DS<hex#>     Set DATA SEGMENT (for data labels).\n"
    "     -E<hex#>      Ending File Location (including PSP header size).\n"
    "     -F            DATA FILTER. Output Probable Data Areas ONLY.\n"
    "     -HP<hex#>     CODE ORIGIN or PSP Header Size.\n"
    "     -I            DO NOT use filename.ARG command file.\n"
    "     -O<filename>  Output File: filename.DAT (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n"
    "     -W<hex#>      LABEL Individual Data Location as DW (Word).\n"
    "     -X<hex#>      LABEL Individual Data Location as DB (Byte).\n"
    "     -Y<hex#>      LABEL Individual Data Location as DW OFFSET.",
    .usage_to_stdout = true,
    .option_prefixes = "-/\\",
    .initial_tab_spacing = 8,
    .writer = frame::line_writer::quote_aware,
    .writes_checked = true,
    .error_prefix = frame::short_error_prefix,
    .messages = data_messages,
};

namespace {

// Option words and command-file lines live in a 100-byte buffer.
constexpr size_t option_capacity = 99;

enum class source { command_line, command_file };

// Seen marks of the options that have them; -O and -P share one.
enum option_mark : unsigned char {
    mark_mode = 'A',
    mark_begin = 'B',
    mark_base = 'b',
    mark_dups = 'D',
    mark_segment = 'd',
    mark_end = 'E',
    mark_filter = 'F',
    mark_origin = 'H',
    mark_argfile = 'I',
    mark_output = 'O',
    mark_tabs = 'T',
};

bool is_switch(char c) { return c == '-' || c == '/' || c == '\\'; }

// Applies option texts from both sources, with one set of marks per source.
class option_reader {
public:
    option_reader(frame::tool_context& ctx, extraction& x) : ctx_(ctx), x_(x) {}

    // Applies one upper-cased option text; `number` is the word's index in
    // the argument vector, or the count of command-file option lines.
    void parse(source from, const std::string& text, int number);

    [[noreturn]] void invalid(source from, int shown)
    {
        const int16_t n = static_cast<int16_t>(shown < 32767 ? shown : 32767);
        frame::quit(ctx_, from == source::command_line ? frame::bad_argument
                                                       : frame::bad_command_file_line, n);
    }

private:
    frame::seen_flags& own(source from) { return from == source::command_line ? line_ : file_; }

    // The once rule: a repeat within a source is invalid; in the command
    // file an option that the command line gave is ignored (false).
    bool take(source from, unsigned char mark, int number)
    {
        if (own(from).seen(mark))
            invalid(from, number + 1);
        if (from == source::command_file && line_.seen(mark))
            return false;
        own(from).mark(mark);
        return true;
    }

    void add_label(uint32_t loc, char kind)
    {
        x_.labels.emplace(loc, kind);  // an entry already there stays
    }

    frame::tool_context& ctx_;
    extraction& x_;
    frame::seen_flags line_;
    frame::seen_flags file_;
};

void option_reader::parse(source from, const std::string& text, int number)
{
    // The command line's words all begin with a switch character; a command
    // file line may leave it out ("D" is "-D").
    const size_t at = from == source::command_line || (!text.empty() && is_switch(text[0])) ? 1 : 0;
    const char letter = at < text.size() ? text[at] : '\0';
    const std::string rest = at + 1 < text.size() ? text.substr(at + 1) : std::string();
    const char next = rest.empty() ? '\0' : rest[0];
    const char* after_pair = rest.empty() ? "" : rest.c_str() + 1;
    uint32_t value = 0;

    switch (letter) {
    case 'A':
        if (frame::is_digit(next)) {
            if (!take(from, mark_mode, number))
                return;
            const int16_t mode = frame::read_digit(rest.c_str());
            if (mode >= 1 && mode <= 4)
                x_.data_mode = mode;
        } else {
            // Appending is never a repeat and overrides the command line.
            x_.append_out = true;
            frame::set_name(ctx_, x_.output_name, frame::with_extension(rest.empty() ? x_.input_name : rest, ".DAT"));
        }
        return;
    case 'B':
        if (next == 'S') {
            // Only a repeat within one source counts, reported one lower.
            if (own(from).repeat(mark_base))
                invalid(from, number);
            if (frame::read_hex_value(after_pair, value))
                x_.base_seg = value;
        } else if (take(from, mark_begin, number) && frame::read_hex_value(rest.c_str(), value)) {
            x_.region_start = value - x_.code_origin;
        }
        return;
    case 'D':
        if (next == 'S') {
            if (take(from, mark_segment, number) && frame::read_hex_value(after_pair, value))
                x_.data_seg = value;
        } else if (take(from, mark_dups, number)) {
            x_.no_dups = true;
        }
        return;
    case 'E':
        if (take(from, mark_end, number) && frame::read_hex_value(rest.c_str(), value) && value != 0)
            x_.region_end = value - x_.code_origin + 1;
        return;
    case 'F':
        if (take(from, mark_filter, number))
            x_.data_filter = true;
        return;
    case 'H':
        if (next != 'P')
            invalid(from, number + 1);
        if (take(from, mark_origin, number) && frame::read_hex_value(after_pair, value))
            x_.code_origin = value;
        return;
    case 'I':
        if (from == source::command_file) {
            // Any -I of the command line makes the file's -I lines void; a
            // bare -I has no meaning inside the file it would switch off.
            if (line_.seen(mark_argfile))
                return;
            if (rest.empty())
                invalid(from, number + 1);
            return;
        }
        line_.mark(mark_argfile);
        if (rest.empty())
            x_.no_argfile = true;
        else
            frame::set_name(ctx_, x_.argname, rest);
        return;
    case 'O':
        if (take(from, mark_output, number))
            frame::set_output_name(ctx_, x_.output_name, rest, x_.input_name, ".DAT", frame::name_check::result_only);
        return;
    case 'P':
        // -P shares the mark of -O; the command line's precedence comes first.
        if (from == source::command_file && line_.seen(mark_output))
            return;
        if (own(from).repeat(mark_output))
            invalid(from, number + 1);
        frame::open_printer(ctx_, "PRINTER");
        return;
    case 'T':
        if (take(from, mark_tabs, number)) {
            const int16_t digit = frame::read_digit(rest.c_str());
            if (digit >= 0 && digit <= 9)
                ctx_.tab_spacing = digit;
        }
        return;
    case 'W':
    case 'X':
    case 'Y':
        if (frame::read_hex_value(rest.c_str(), value))
            add_label(value - x_.code_origin, letter);
        return;
    case 'C':
    case 'L':
    case 'M':
    case 'N':
    case 'U':
    case 'V':
    case 'Z':
        return;  // options of other versions: accepted and ignored
    default:
        invalid(from, number + 1);
    }
}

void open_input(frame::tool_context& ctx, extraction& x)
{
    if (!frame::open_input_file(x.input_name, x.input))
        frame::quit(ctx, frame::no_input, x.input_name);
    if (!x.input.allocate_window())
        frame::quit(ctx, frame::no_memory);
}

// A header too short to hold its size word reads it from FFh bytes, which
// leaves an empty image.
void detect_header(extraction& x)
{
    const frame::mz_header header = frame::read_mz_header(x.input.file());
    if (header.is_mz()) {
        x.header_size = header.header_size();
        x.code_origin = 0;
    } else {
        x.header_size = 0;
        x.code_origin = 0x100;
    }
}

void read_command_line(option_reader& reader, const frame::tool_args& args)
{
    for (size_t i = 2; i < args.size(); ++i) {
        std::string word = args[i];
        if (word.empty() || !is_switch(word[0]))
            continue;  // words without a switch character are passed over
        const int number = static_cast<int>(i < 32766 ? i : 32766);
        if (word.size() > option_capacity)
            reader.invalid(source::command_line, number + 1);
        frame::upper_case(word);
        reader.parse(source::command_line, word, number);
    }
}

// Reads one line of at most `option_capacity` characters, without its line
// end; `too_long` tells of a longer one, whose rest is passed over.  False
// at the end of the file.
bool read_line(frame::text_reader& file, std::string& line, bool& too_long)
{
    // One byte more than a line may hold: a line end that fits there, or a
    // character that does not.
    char window[option_capacity + 1];
    size_t n = file.read_line(window, sizeof window);
    if (n == 0)
        return false;
    const bool ended = window[n - 1] == '\n';
    line.assign(window, ended ? n - 1 : n);
    too_long = line.size() > option_capacity;
    // The rest of a longer line is read and dropped.
    if (!ended && n == sizeof window) {
        while ((n = file.read_line(window, sizeof window)) > 0 && window[n - 1] != '\n') {
        }
    }
    // A line is a C string up to its first zero byte.
    if (size_t zero = line.find('\0'); zero != std::string::npos)
        line.resize(zero);
    return true;
}

void read_command_file(frame::tool_context& ctx, option_reader& reader, extraction& x)
{
    const bool named = !x.argname.empty();
    const std::string built = frame::with_extension(named ? x.argname : x.input_name, ".ARG",
                                                    frame::dot_rule::not_after_dot);
    frame::set_name(ctx, x.argname, built);
    // The command file is always looked for in the current directory.
    frame::text_reader file;
    if (!frame::open_input_file(frame::without_directory(x.argname), file)) {
        if (!named)
            return;
        frame::quit(ctx, frame::no_input, x.argname);
    }
    std::string line;
    bool too_long = false;
    int count = 0;
    while (read_line(file, line, too_long)) {
        // A comment is passed over whole, however long it is.
        if (line.empty() || line[0] == ';')
            continue;
        if (count < 32766)
            ++count;
        if (too_long)
            reader.invalid(source::command_file, count + 1);
        frame::upper_case(line);
        reader.parse(source::command_file, line, count);
    }
}

void open_output(frame::tool_context& ctx, const extraction& x)
{
    if (x.output_name.empty() || ctx.target == frame::report_target::printer)
        return;
    if (x.append_out)
        frame::open_append_file(ctx, x.output_name);
    else
        frame::open_output_file(ctx, x.output_name);
}

void set_region(extraction& x)
{
    const uint64_t size = x.input.file_size();
    // A header that claims more than the file holds leaves an empty image.
    x.image_size = size > x.header_size ? static_cast<uint32_t>(std::min<uint64_t>(size - x.header_size, 0xFFFFFFFFu)) : 0;
    const uint32_t base = x.segment_base();
    x.region_start += base;
    if (x.region_start > x.image_size)
        x.region_start = 0;
    uint32_t e = x.region_end + base;
    if (e > x.image_size || e <= x.region_start)
        e = x.image_size;
    x.region_end = e - base;
    // The end marker must stay in the list: it takes the place of a label
    // given for its location, which would stand after the region anyway.
    x.labels[x.region_end + 1] = end_marker;
    x.input.set_range(x.header_size, x.image_size);
}

}  // namespace

void open_extraction(frame::tool_context& ctx, const frame::tool_args& args, extraction& x)
{
    frame::set_name(ctx, x.input_name, args[1]);
    frame::upper_case(x.input_name);
    open_input(ctx, x);
    detect_header(x);
    option_reader reader(ctx, x);
    read_command_line(reader, args);
    if (!x.no_argfile)
        read_command_file(ctx, reader, x);
    open_output(ctx, x);
    set_region(x);
}

namespace {

void extract(frame::tool_context& ctx, const frame::tool_args& args)
{
    extraction x;
    try {
        open_extraction(ctx, args, x);
    } catch (const std::bad_alloc&) {
        // The label list took what memory there was: give it back so that
        // the message can be written.
        x.labels.clear();
        frame::quit(ctx, frame::no_memory);
    }
    frame::put_line(ctx, "_DATA   SEGMENT PARA PUBLIC 'DATA'");
    frame::put_line(ctx, "ASSUME  DS:_DATA");
    frame::put_line(ctx, "");
    frame::put_line(ctx, "");
    list_region(ctx, x);
    frame::put_line(ctx, "");
    frame::put_line(ctx, "");
    frame::put_line(ctx, "_DATA   ENDS");
    frame::put_line(ctx, "        END");
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    return frame::run_tool(data_variant, args, io,
                           [&](frame::tool_context& ctx) { extract(ctx, args); });
}

}  // namespace vx4data
