// The cross-referencer's driver: the listing is opened before any option
// is read, the report file after all of them.
#include "xref_driver.h"

#include <new>

#include "frame/ascii.h"
#include "frame/file_names.h"
#include "frame/line_writer.h"
#include "frame/name_buffers.h"
#include "frame/option_table.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "listing_file.h"
#include "listing_scanner.h"
#include "xref_messages.h"
#include "xref_report.h"
#include "xref_index.h"

namespace vx4xref {

const frame::tool_variant xref_variant{
    .title_lines = "VX4XREF - Cross-Reference\n",
    .version_title = "VX4XREF - Cross-Reference",
    .usage_text =
    "VX4XREF - Cross-Reference\n"
    " \n"
    "COMMAND LINE:  vx4xref filename[.DIS] -o[outfile] [-argument -argument...]\n"
    "     (filename MUST have .DIS extension and be created by VX486.EXE).\n"
    " \n"
    "Arguments:\n"
    "     -A            Output ADDRESSES ONLY.\n"
    "     -B<line#>     Beginning Line Number in filename.DIS.\n"
    "     -C            Output ALL COMMENTS ONLY.\n"
    "     -C0           Comments: NONE.\n"
    "     -C1           Comments: 1st Line ONLY (default).\n"
    "     -C2           Comments: 2nd Line ONLY.\n"
    "     -C3           Comments: ALL.\n"
    "     -E<line#>     Ending Line Number in filename.DIS.\n"
    "     -L            Output BRANCH & DATA LABELS ONLY.\n"
    "     -N            Get Line Number Count from filename.DIS.\n"
    "     -O<filename>  Output File: filename.XRF.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -T<0-9>       Change Tab Spacing on output to File or Printer.\n",
    .initial_tab_spacing = 8,
    .writer = frame::line_writer::paged,
    .error_prefix = frame::error_prefix,
    .messages = xref_messages,
};

namespace {

// Options are read left to right; without -O or -P the report is the
// listing's name with ".XRF".
scan_settings read_options(frame::tool_context& ctx, const frame::tool_args& args,
                           const std::string& listing_name, std::string& report_name)
{
    using frame::option_value;
    using frame::value_reader;
    scan_settings settings;
    bool named_output = false;
    frame::option_table options(ctx, {
        // Accepted: the report is the same with them.
        {.letters = "A"},
        {.letters = "L"},
        {.letters = "N"},
        {.letters = "B", .reader = value_reader::decimal,
         .apply = [&](const option_value& v) {
             if (v.given && v.number != 0)
                 settings.begin_line = v.number - 1;
         }},
        {.letters = "E", .reader = value_reader::decimal,
         .apply = [&](const option_value& v) {
             if (v.given && v.number != 0)
                 settings.end_line = v.number;
         }},
        {.letters = "C", .reader = value_reader::digit,
         .apply = [&](const option_value& v) {
             if (v.text.empty())
                 settings.comment_mode = comments_only;
             else if (v.digit >= 0 && v.digit <= 3)
                 settings.comment_mode = v.digit;
             else
                 v.refuse();
         }},
        // -O and -P exclude each other.
        {.letters = "O", .reader = value_reader::name,
         .apply = [&](const option_value& v) {
             frame::set_output_name(ctx, report_name, std::string(v.text), listing_name, ".XRF");
             named_output = true;
         }},
        {.letters = "PR", .flag = 'O',
         .apply = [&](const option_value&) {
             report_name = "PRINTER";
             frame::open_printer(ctx, report_name);
         }},
        // One character is a digit or nothing; none, or more, is no tabs.
        {.letters = "T", .reader = value_reader::digit,
         .apply = [&](const option_value& v) {
             if (v.text.size() != 1)
                 ctx.tab_spacing = 0;
             else if (v.given)
                 ctx.tab_spacing = v.digit;
             if (ctx.tab_spacing < 0 || ctx.tab_spacing > 9)
                 ctx.tab_spacing = 0;
         }},
    });
    options.read_command_line(args);
    if (!named_output && ctx.target != frame::report_target::printer)
        frame::set_output_name(ctx, report_name, "", listing_name, ".XRF");
    return settings;
}

void cross_reference(frame::tool_context& ctx, const frame::tool_args& args)
{
    std::string word = args[1];
    frame::upper_case(word);
    std::string listing_name;
    frame::set_name(ctx, listing_name, word);
    frame::set_name(ctx, listing_name, frame::with_extension(listing_name, ".DIS"));

    listing_file listing;
    if (!frame::open_input_file(listing_name, listing))
        frame::quit(ctx, frame::no_input, listing_name);

    std::string report_name;
    const scan_settings settings = read_options(ctx, args, listing_name, report_name);
    if (ctx.target != frame::report_target::printer)
        frame::open_output_file(ctx, report_name);

    try {
        xref_index index;
        index.reserve(xref_index::expected_names(listing.size()));
        listing_scanner(listing, settings, index, ctx.io.out).scan_listing();
        const std::vector<xref_index::ordered_node> entries = index.in_order();

        ctx.io.out << "\n\nWriting to File: " << report_name << '\n';
        xref_report report(ctx, index);
        frame::start_pages(ctx, [report_name](int page) { return page_heading(report_name, page); },
                           page_length);
        report.write_entries(entries);
    } catch (const std::bad_alloc&) {
        frame::quit(ctx, frame::no_memory);
    }
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    // The lambda refers to the caller's args, so it may only be called while run is active.
    return frame::run_tool(xref_variant, args, io,
                           [&](frame::tool_context& ctx) { cross_reference(ctx, args); });
}

}  // namespace vx4xref
