// The comparator's driver: options from the last word back, the output
// chosen while they are read, both inputs with their MZ headers, the code
// origin and the start positions.
#include "comp_driver.h"

#include <algorithm>

#include "cmp_file.h"
#include "comp_messages.h"
#include "comparison.h"
#include "frame/ascii.h"
#include "frame/file_names.h"
#include "frame/line_builder.h"
#include "frame/line_writer.h"
#include "frame/mz_header.h"
#include "frame/name_buffers.h"
#include "frame/option_table.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"

namespace vx4comp {

const frame::tool_variant comp_variant{
    .title_lines = "VX4COMP Ver 1.0 - Intelligent File Comparison\n",
    .opening_to_stdout = true,
    .version_title = "VX4COMP Ver 1.0 - Intelligent File Comparison",
    .usage_words = 2,
    .usage_text =
    "\n"
    "COMMAND LINE:  vx4comp filename1.ext filename2.ext [-argument -argument...]\n"
    "\n"
    "Filename1 is original file. Filename2 is reassembled file to compare.\n"
    "\n"
    "Arguments:\n"
    "     -1<hex#>      Beginning File Location for filename1.\n"
    "     -2<hex#>      Beginning File Location for filename2.\n"
    "     -E            Compare files with .EXE headers.\n"
    "     -HP<hex#>     CODE ORIGIN or PSP Header Size.\n"
    "     -O<filename>  Output File: filename.CMP.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n"
    "\n",
    .usage_to_stdout = true,
    .first_option_word = 3,
    .option_scan = frame::scan_order::last_to_first,
    .option_number_offset = -2,  // the first option word, word 3, is shown as 1
    .initial_tab_spacing = 8,
    .error_prefix = frame::error_prefix,
    .messages = comp_messages,
};

namespace {

constexpr uint32_t not_given = 0xFFFFFFFFu;
constexpr uint32_t psp_size = 0x100;  // in front of a loaded .COM program

struct comp_settings {
    uint32_t code_origin = not_given;
    bool compare_headers = false;
    uint32_t start[2] = {0, 0};  // start locations of file 1 and file 2
};

// Options are read from the last word back to word 3, which is option 1;
// an option to the right of a bad one has already taken effect, and the
// file of an -O is created when the -O is read.
comp_settings read_options(frame::tool_context& ctx, const frame::tool_args& args,
                           const std::string& name1)
{
    using frame::option_value;
    using frame::value_reader;
    comp_settings settings;
    frame::option_table options(ctx, {
        {.letters = "1", .reader = value_reader::hex,
         .apply = [&](const option_value& v) {
             if (v.given)
                 settings.start[0] = v.number;
         }},
        {.letters = "2", .reader = value_reader::hex,
         .apply = [&](const option_value& v) {
             if (v.given)
                 settings.start[1] = v.number;
         }},
        {.letters = "E", .apply = [&](const option_value&) { settings.compare_headers = true; }},
        {.letters = "HP", .reader = value_reader::hex,
         .apply = [&](const option_value& v) {
             if (v.given)
                 settings.code_origin = v.number;
         }},
        {.letters = "O", .reader = value_reader::name,
         .apply = [&](const option_value& v) {
             std::string report_name;
             frame::set_output_name(ctx, report_name, std::string(v.text), name1, ".CMP");
             frame::open_output_file(ctx, report_name);
         }},
        {.letters = "P", .apply = [&](const option_value&) { frame::open_printer(ctx, "PRINTER"); }},
        {.letters = "T", .reader = value_reader::digit,
         .apply = [&](const option_value& v) {
             if (v.given)
                 ctx.tab_spacing = v.digit;
         }},
    });
    options.read_command_line(args);
    return settings;
}

void open_input(frame::tool_context& ctx, cmp_file& file, const std::string& name)
{
    if (!frame::open_input_file(name, file.input))
        frame::quit(ctx, frame::no_input, name);
}

// Whether the file begins with "MZ"; `header_size` becomes the size of its
// header (16 bytes a paragraph), 0 for any other file.  A file too short to
// hold the header-size word counts as all header; such a file, like one
// whose header is larger than the file, leaves nothing to compare.
bool is_mz(const cmp_file& f, uint32_t& header_size)
{
    const frame::mz_header header = frame::read_mz_header(f.input.file());
    header_size = 0;
    if (!header.is_mz())
        return false;
    header_size = header.holds_header_size() ? header.header_size() : static_cast<uint32_t>(header.bytes_read);
    return true;
}

uint32_t compared_length(const cmp_file& f, uint32_t skipped_front)
{
    const uint64_t size = f.input.file_size();
    if (size <= skipped_front)
        return 0;
    // Positions are 32 bits wide: a larger file is compared as far as they reach.
    return static_cast<uint32_t>(std::min<uint64_t>(size - skipped_front, 0xFFFFFFFFu));
}

void compare(frame::tool_context& ctx, const frame::tool_args& args)
{
    // Both names are refused here when longer than a name may be, before
    // any option is read.
    std::string name1, name2;
    frame::set_name(ctx, name1, args[1]);
    frame::upper_case(name1);
    const bool has_name2 = args.size() > 2;
    if (has_name2)
        frame::set_name(ctx, name2, args[2]);
    frame::upper_case(name2);

    comp_settings s = read_options(ctx, args, name1);
    if (!ctx.on_console())
        frame::put_line(ctx, "VX4COMP - VX486 (TM) Intelligent File Comparison");

    cmp_file file1, file2;
    open_input(ctx, file1, name1);
    frame::line_text line;
    const frame::line_rules rules = frame::report_rules(ctx);
    // "\nFile1: %s"
    frame::put_line(ctx, line.start(rules).text("\nFile1: ").text(name1.c_str()));
    if (!has_name2)
        frame::quit(ctx, frame::no_input, "(None)");
    open_input(ctx, file2, name2);
    // "File2: %s\n"
    frame::put_line(ctx, line.start(rules).text("File2: ").text(name2.c_str()).text("\n"));

    cmp_file* files[2] = {&file1, &file2};
    uint32_t skipped_front[2] = {0, 0};  // bytes at the front that are not compared
    for (int i = 0; i < 2; ++i)
        if (is_mz(*files[i], skipped_front[i]) && s.code_origin == not_given)
            s.code_origin = 0;
    if (s.code_origin == not_given)
        s.code_origin = psp_size;

    for (cmp_file* f : files)
        if (!f->input.allocate_window())
            frame::quit(ctx, frame::no_memory);
    // Start locations are addresses in the memory image: above the origin
    // it is taken off, at or below it they are positions already.
    for (int i = 0; i < 2; ++i)
        files[i]->pos = s.start[i] > s.code_origin ? s.start[i] - s.code_origin : s.start[i];
    if (s.compare_headers && skipped_front[0] != 0 && skipped_front[1] != 0)
        skipped_front[0] = skipped_front[1] = 0;
    for (int i = 0; i < 2; ++i)
        files[i]->input.set_range(skipped_front[i], compared_length(*files[i], skipped_front[i]));

    compare_files(ctx, file1, file2, s.code_origin);
    file1.input.close();
    file2.input.close();
    frame::close_output(ctx);
    frame::quit(ctx, frame::normal_end);
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    return frame::run_tool(comp_variant, args, io,
                           [&](frame::tool_context& ctx) { compare(ctx, args); });
}

}  // namespace vx4comp
