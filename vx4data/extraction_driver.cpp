// The data extractor's start-up: the usage text, the options of the command
// line and of the .ARG command file, input and output, the MZ header, the
// region and the label list.
#include <algorithm>
#include <iterator>
#include <new>

#include "data_messages.h"
#include "extraction.h"
#include "frame/ascii.h"
#include "frame/data_walk.h"
#include "frame/file_names.h"
#include "frame/line_writer.h"
#include "frame/mz_header.h"
#include "frame/name_buffers.h"
#include "frame/option_table.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "frame/text_reader.h"

namespace vx4data {

namespace {

// Option words and command-file lines hold the longest name after the two
// characters of -O, -A or -I.
constexpr size_t option_capacity = frame::name_capacity + 2;

}  // namespace

const frame::tool_variant data_variant{
    .title_lines = "VX4DATA Ver 1.0 - Data Extraction Program\n\n",
    .version_title = "VX4DATA Ver 1.0 - Data Extraction Program",
    .usage_prefixes = "-/\\",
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
    .bare_words_refused = false,
    .option_number_offset = 1,  // the first option word, word 2, is shown as 3
    .option_word_capacity = option_capacity,
    .initial_tab_spacing = 8,
    .writer = frame::line_writer::quote_aware,
    .error_prefix = frame::short_error_prefix,
    .messages = data_messages,
};

namespace {

// The options, from the command line and from the command file.  Location
// options take off the code origin in force when they are read.
frame::option_table data_options(frame::tool_context& ctx, extraction& job)
{
    using frame::from_both;
    using frame::once_rule;
    using frame::option_value;
    using frame::value_reader;
    auto label = [&](const option_value& v) {
        if (v.given)  // an entry already there stays
            job.labels.emplace(v.number - job.code_origin, static_cast<label_kind>(v.letter));
    };
    return frame::option_table(ctx, {
        {.letters = "A", .digit_follows = true, .reader = value_reader::digit, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.digit >= 1 && v.digit <= 4)
                 job.data_mode = static_cast<listing_mode>(v.digit);
         }},
        // Appending is never a repeat and overrides the command line.
        {.letters = "A", .reader = value_reader::name, .once = once_rule::repeatable, .sources = from_both,
         .apply = [&](const option_value& v) {
             job.append_out = true;
             frame::set_name(ctx, job.output_name,
                             frame::with_extension(v.text.empty() ? job.input_name : std::string(v.text), ".DAT"));
         }},
        {.letters = "B", .reader = value_reader::hex, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given)
                 job.region_start = v.number - job.code_origin;
         }},
        {.letters = "BS", .reader = value_reader::hex, .flag = 'b',
         .once = once_rule::once_within_source_shown_one_lower, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given)
                 job.base_seg = v.number;
         }},
        {.letters = "D", .sources = from_both, .apply = [&](const option_value&) { job.no_dups = true; }},
        {.letters = "DS", .reader = value_reader::hex, .flag = 'd', .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given)
                 job.data_seg = v.number;
         }},
        {.letters = "E", .reader = value_reader::hex, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given && v.number != 0)
                 job.region_end = v.number - job.code_origin + 1;
         }},
        {.letters = "F", .sources = from_both, .apply = [&](const option_value&) { job.data_filter = true; }},
        {.letters = "HP", .reader = value_reader::hex, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given)
                 job.code_origin = v.number;
         }},
        // Any -I of the command line makes the file's -I lines void.
        {.letters = "I", .reader = value_reader::name, .once = once_rule::command_line_first,
         .sources = frame::from_command_line,
         .apply = [&](const option_value& v) {
             if (v.text.empty())
                 job.no_argfile = true;
             else
                 frame::set_name(ctx, job.argname, std::string(v.text));
         }},
        // In the file a bare -I has no meaning (it would switch off the file
        // it stands in); a named one is accepted and does nothing.
        {.letters = "I", .reader = value_reader::name, .once = once_rule::command_line_first,
         .sources = frame::from_command_file,
         .apply = [](const option_value& v) {
             if (v.text.empty())
                 v.refuse();
         }},
        {.letters = "O", .reader = value_reader::name, .sources = from_both,
         .apply = [&](const option_value& v) {
             frame::set_output_name(ctx, job.output_name, std::string(v.text), job.input_name, ".DAT",
                                    frame::name_check::result_only);
         }},
        {.letters = "P", .flag = 'O', .sources = from_both,
         .apply = [&](const option_value&) { frame::open_printer(ctx, "PRINTER"); }},
        {.letters = "T", .reader = value_reader::digit, .sources = from_both,
         .apply = [&](const option_value& v) {
             if (v.given)
                 ctx.tab_spacing = v.digit;
         }},
        {.letters = "W", .reader = value_reader::hex, .once = once_rule::repeatable, .sources = from_both, .apply = label},
        {.letters = "X", .reader = value_reader::hex, .once = once_rule::repeatable, .sources = from_both, .apply = label},
        {.letters = "Y", .reader = value_reader::hex, .once = once_rule::repeatable, .sources = from_both, .apply = label},
        // Options of other versions, accepted and ignored.
        {.letters = "C", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "L", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "M", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "N", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "U", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "V", .once = once_rule::repeatable, .sources = from_both},
        {.letters = "Z", .once = once_rule::repeatable, .sources = from_both},
    });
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

void read_command_file(frame::tool_context& ctx, frame::option_table& options, extraction& job)
{
    // The command file is always looked for in the current directory: the
    // default one by the input's last part, so that an input name as long
    // as a path may be still has its command file.
    const bool named = !job.argname.empty();
    const std::string built = frame::with_extension(named ? job.argname : frame::without_directory(job.input_name),
                                                    ".ARG", frame::dot_rule::not_after_dot);
    frame::set_name(ctx, job.argname, built);
    frame::text_reader file;
    if (!frame::open_input_file(frame::without_directory(job.argname), file)) {
        if (!named)
            return;
        frame::quit(ctx, frame::no_input, job.argname);
    }
    std::string line;
    bool too_long = false;
    uint64_t count = 0;
    while (read_line(file, line, too_long)) {
        // A comment is passed over whole, however long it is.
        if (line.empty() || line[0] == ';')
            continue;
        ++count;
        if (too_long)
            options.refuse(frame::option_source::command_file, count);
        options.read_command_file_line(line, count);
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

void list_region(frame::tool_context& ctx, extraction& job)
{
    // Line by line where someone may pause them on the terminal.
    frame::data_walk walk(job, frame::report_rules(ctx), ctx.on_console() && ctx.io.keys,
                          [&ctx](std::string_view lines) { frame::put_lines(ctx, lines); });
    walk.list_region();
    walk.flush_lines();
}

void open_extraction(frame::tool_context& ctx, const frame::tool_args& args, extraction& job)
{
    frame::set_name(ctx, job.input_name, args[1]);
    frame::upper_case(job.input_name);
    open_input(ctx, job);
    detect_header(job);
    frame::option_table options = data_options(ctx, job);
    options.read_command_line(args);
    if (!job.no_argfile)
        read_command_file(ctx, options, job);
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
