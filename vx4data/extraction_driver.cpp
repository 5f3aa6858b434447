// The data extractor's start-up: the usage text, the options of the command
// line and of the .ARG command file, input and output, the MZ header, the
// region and the label list.
#include <algorithm>
#include <iterator>
#include <new>

#include "data_messages.h"
#include "extraction.h"
#include "frame/ascii.h"
#include "frame/file_names.h"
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

// One option text as the handler of its letter sees it.
struct option_word {
    source from;
    int number;        // as option_reader::parse was given it
    char letter;
    std::string rest;  // the text after the letter

    char next() const { return rest.empty() ? '\0' : rest[0]; }
    // The text after a two-letter name (-BS, -DS, -HP).
    const char* after_pair() const { return rest.empty() ? "" : rest.c_str() + 1; }
};

// Applies option texts from both sources, with one set of marks per source.
class option_reader {
public:
    option_reader(frame::tool_context& ctx, extraction& job) : ctx_(ctx), extraction_(job) {}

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
    bool take(const option_word& word, unsigned char mark)
    {
        if (own(word.from).seen(mark))
            invalid(word.from, word.number + 1);
        if (word.from == source::command_file && line_.seen(mark))
            return false;
        own(word.from).mark(mark);
        return true;
    }

    // The handlers, one for each letter or for letters that act alike.
    void mode_or_append(const option_word& word);
    void begin_or_base(const option_word& word);
    void dups_or_segment(const option_word& word);
    void region_end(const option_word& word);
    void filter(const option_word& word);
    void origin(const option_word& word);
    void command_file(const option_word& word);
    void output_file(const option_word& word);
    void printer(const option_word& word);
    void tabs(const option_word& word);
    void label(const option_word& word);
    void other_version(const option_word&) {}  // accepted and ignored

    frame::tool_context& ctx_;
    extraction& extraction_;
    frame::seen_flags line_;
    frame::seen_flags file_;
};

void option_reader::parse(source from, const std::string& text, int number)
{
    using handler = void (option_reader::*)(const option_word&);
    struct letter_handler {
        char letter;
        handler apply;
    };
    static constexpr letter_handler handlers[] = {
        {'A', &option_reader::mode_or_append},
        {'B', &option_reader::begin_or_base},
        {'D', &option_reader::dups_or_segment},
        {'E', &option_reader::region_end},
        {'F', &option_reader::filter},
        {'H', &option_reader::origin},
        {'I', &option_reader::command_file},
        {'O', &option_reader::output_file},
        {'P', &option_reader::printer},
        {'T', &option_reader::tabs},
        {'W', &option_reader::label},
        {'X', &option_reader::label},
        {'Y', &option_reader::label},
        // Options of other versions.
        {'C', &option_reader::other_version},
        {'L', &option_reader::other_version},
        {'M', &option_reader::other_version},
        {'N', &option_reader::other_version},
        {'U', &option_reader::other_version},
        {'V', &option_reader::other_version},
        {'Z', &option_reader::other_version},
    };

    // The command line's words all begin with a switch character; a command
    // file line may leave it out ("D" is "-D").
    const size_t at = from == source::command_line || (!text.empty() && is_switch(text[0])) ? 1 : 0;
    const option_word word{
        .from = from,
        .number = number,
        .letter = at < text.size() ? text[at] : '\0',
        .rest = at + 1 < text.size() ? text.substr(at + 1) : std::string(),
    };
    const auto found = std::find_if(std::begin(handlers), std::end(handlers),
                                    [&](const letter_handler& h) { return h.letter == word.letter; });
    if (found == std::end(handlers))
        invalid(from, number + 1);
    (this->*found->apply)(word);
}

void option_reader::mode_or_append(const option_word& word)
{
    if (frame::is_digit(word.next())) {
        if (!take(word, mark_mode))
            return;
        const int16_t mode = frame::read_digit(word.rest.c_str());
        if (mode >= 1 && mode <= 4)
            extraction_.data_mode = static_cast<listing_mode>(mode);
    } else {
        // Appending is never a repeat and overrides the command line.
        extraction_.append_out = true;
        frame::set_name(ctx_, extraction_.output_name,
                        frame::with_extension(word.rest.empty() ? extraction_.input_name : word.rest, ".DAT"));
    }
}

void option_reader::begin_or_base(const option_word& word)
{
    uint32_t value = 0;
    if (word.next() == 'S') {
        // Only a repeat within one source counts, reported one lower.
        if (own(word.from).repeat(mark_base))
            invalid(word.from, word.number);
        if (frame::read_hex_value(word.after_pair(), value))
            extraction_.base_seg = value;
    } else if (take(word, mark_begin) && frame::read_hex_value(word.rest.c_str(), value)) {
        extraction_.region_start = value - extraction_.code_origin;
    }
}

void option_reader::dups_or_segment(const option_word& word)
{
    uint32_t value = 0;
    if (word.next() == 'S') {
        if (take(word, mark_segment) && frame::read_hex_value(word.after_pair(), value))
            extraction_.data_seg = value;
    } else if (take(word, mark_dups)) {
        extraction_.no_dups = true;
    }
}

void option_reader::region_end(const option_word& word)
{
    uint32_t value = 0;
    if (take(word, mark_end) && frame::read_hex_value(word.rest.c_str(), value) && value != 0)
        extraction_.region_end = value - extraction_.code_origin + 1;
}

void option_reader::filter(const option_word& word)
{
    if (take(word, mark_filter))
        extraction_.data_filter = true;
}

void option_reader::origin(const option_word& word)
{
    if (word.next() != 'P')
        invalid(word.from, word.number + 1);
    uint32_t value = 0;
    if (take(word, mark_origin) && frame::read_hex_value(word.after_pair(), value))
        extraction_.code_origin = value;
}

void option_reader::command_file(const option_word& word)
{
    if (word.from == source::command_file) {
        // Any -I of the command line makes the file's -I lines void; a
        // bare -I has no meaning inside the file it would switch off.
        if (line_.seen(mark_argfile))
            return;
        if (word.rest.empty())
            invalid(word.from, word.number + 1);
        return;
    }
    line_.mark(mark_argfile);
    if (word.rest.empty())
        extraction_.no_argfile = true;
    else
        frame::set_name(ctx_, extraction_.argname, word.rest);
}

void option_reader::output_file(const option_word& word)
{
    if (take(word, mark_output))
        frame::set_output_name(ctx_, extraction_.output_name, word.rest, extraction_.input_name, ".DAT",
                               frame::name_check::result_only);
}

void option_reader::printer(const option_word& word)
{
    // -P shares the mark of -O; the command line's precedence comes first.
    if (word.from == source::command_file && line_.seen(mark_output))
        return;
    if (own(word.from).repeat(mark_output))
        invalid(word.from, word.number + 1);
    frame::open_printer(ctx_, "PRINTER");
}

void option_reader::tabs(const option_word& word)
{
    if (take(word, mark_tabs)) {
        const int16_t digit = frame::read_digit(word.rest.c_str());
        if (digit >= 0 && digit <= 9)
            ctx_.tab_spacing = digit;
    }
}

// -W, -X and -Y: the letter is the label's kind.
void option_reader::label(const option_word& word)
{
    uint32_t value = 0;
    if (frame::read_hex_value(word.rest.c_str(), value))
        extraction_.labels.emplace(value - extraction_.code_origin,
                                   static_cast<label_kind>(word.letter));  // an entry already there stays
}

void open_input(frame::tool_context& ctx, extraction& job)
{
    if (!frame::open_input_file(job.input_name, job.input))
        frame::quit(ctx, frame::no_input, job.input_name);
    if (!job.input.allocate_window())
        frame::quit(ctx, frame::no_memory);
}

// A header too short to hold its size word reads it from FFh bytes, which
// leaves an empty image.
void detect_header(extraction& job)
{
    const frame::mz_header header = frame::read_mz_header(job.input.file());
    if (header.is_mz()) {
        job.header_size = header.header_size();
        job.code_origin = 0;
    } else {
        job.header_size = 0;
        job.code_origin = 0x100;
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

void read_command_file(frame::tool_context& ctx, option_reader& reader, extraction& job)
{
    const bool named = !job.argname.empty();
    const std::string built = frame::with_extension(named ? job.argname : job.input_name, ".ARG",
                                                    frame::dot_rule::not_after_dot);
    frame::set_name(ctx, job.argname, built);
    // The command file is always looked for in the current directory.
    frame::text_reader file;
    if (!frame::open_input_file(frame::without_directory(job.argname), file)) {
        if (!named)
            return;
        frame::quit(ctx, frame::no_input, job.argname);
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

void open_output(frame::tool_context& ctx, const extraction& job)
{
    if (job.output_name.empty() || ctx.target == frame::report_target::printer)
        return;
    if (job.append_out)
        frame::open_append_file(ctx, job.output_name);
    else
        frame::open_output_file(ctx, job.output_name);
}

void set_region(extraction& job)
{
    const uint64_t size = job.input.file_size();
    // A header that claims more than the file holds leaves an empty image.
    job.image_size = size > job.header_size ? static_cast<uint32_t>(std::min<uint64_t>(size - job.header_size, 0xFFFFFFFFu)) : 0;
    const uint32_t base = job.segment_base();
    job.region_start += base;
    if (job.region_start > job.image_size)
        job.region_start = 0;
    uint32_t e = job.region_end + base;
    if (e > job.image_size || e <= job.region_start)
        e = job.image_size;
    job.region_end = e - base;
    // The end marker must stay in the list: it takes the place of a label
    // given for its location, which would stand after the region anyway.
    job.labels[job.region_end + 1] = label_kind::end;
    job.input.set_range(job.header_size, job.image_size);
}

}  // namespace

void open_extraction(frame::tool_context& ctx, const frame::tool_args& args, extraction& job)
{
    frame::set_name(ctx, job.input_name, args[1]);
    frame::upper_case(job.input_name);
    open_input(ctx, job);
    detect_header(job);
    option_reader reader(ctx, job);
    read_command_line(reader, args);
    if (!job.no_argfile)
        read_command_file(ctx, reader, job);
    open_output(ctx, job);
    set_region(job);
}

namespace {

void extract(frame::tool_context& ctx, const frame::tool_args& args)
{
    extraction job;
    try {
        open_extraction(ctx, args, job);
    } catch (const std::bad_alloc&) {
        // The label list took what memory there was: give it back so that
        // the message can be written.
        job.labels.clear();
        frame::quit(ctx, frame::no_memory);
    }
    frame::put_line(ctx, "_DATA   SEGMENT PARA PUBLIC 'DATA'");
    frame::put_line(ctx, "ASSUME  DS:_DATA");
    frame::put_line(ctx, "");
    frame::put_line(ctx, "");
    list_region(ctx, job);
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
