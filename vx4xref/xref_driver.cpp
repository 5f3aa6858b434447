// The cross-referencer's driver: the listing is opened before any option
// is read, the report file after all of them.
#include "xref_driver.h"

#include <cstdio>
#include <new>

#include "frame/file_names.h"
#include "frame/line_writer.h"
#include "frame/name_buffers.h"
#include "frame/option_values.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "listing_file.h"
#include "listing_scanner.h"
#include "xref_messages.h"
#include "xref_report.h"
#include "xref_tree.h"

namespace vx4xref {

const frame::tool_variant xref_variant{
    .title_lines = "VX4XREF - Cross-Reference\n",
    .opening_to_stdout = false,
    .version_title = "VX4XREF - Cross-Reference",
    .usage_prefixes = "-/",
    .usage_words = 1,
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
    .usage_to_stdout = false,
    .option_prefixes = "-/",
    .initial_tab_spacing = 8,
    .writer = frame::line_writer::paged,
    .writes_checked = true,
    .error_prefix = frame::error_prefix,
    .messages = xref_messages,
};

namespace {

// A line number as "%lu" reads it; false when nothing could be read.  The
// variable is 32 bits wide, so a larger value keeps its low 32 bits.
bool read_line_number(const std::string& text, uint32_t& value)
{
    unsigned long read = 0;
    if (std::sscanf(text.c_str(), "%lu", &read) != 1)
        return false;
    value = static_cast<uint32_t>(read);
    return true;
}

// Options are read left to right, each numbered by its place on the
// command line (the listing's name is 1).  The report is named after the
// listing, or by -O, in `report_name`.
scan_settings read_options(frame::tool_context& ctx, const frame::tool_args& args,
                           const std::string& listing_name, std::string& report_name)
{
    scan_settings settings;
    frame::seen_flags seen;
    const unsigned char output_flag = 'O';  // -O and -P exclude each other
    bool named_output = false;
    for (size_t i = 2; i < args.size(); ++i) {
        const int16_t number = static_cast<int16_t>(i < 32767 ? i : 32767);
        std::string word = args[i];
        frame::upper_case(word);
        if (!frame::is_option_word(ctx.variant, word))
            frame::quit(ctx, frame::bad_argument, number);
        const char letter = word.size() > 1 ? word[1] : '\0';
        const std::string value = word.size() > 2 ? word.substr(2) : std::string();
        const unsigned char flag = letter == 'P' ? output_flag : static_cast<unsigned char>(letter);
        auto once = [&] {
            if (seen.repeat(flag))
                frame::quit(ctx, frame::bad_argument, number);
        };
        switch (letter) {
        case 'A':
        case 'L':
        case 'N':
            once();  // accepted; the report is the same with them
            break;
        case 'B': {
            once();
            uint32_t line = 0;
            if (read_line_number(value, line) && line != 0)
                settings.begin_line = line - 1;
            break;
        }
        case 'E': {
            once();
            uint32_t line = 0;
            if (read_line_number(value, line) && line != 0)
                settings.end_line = line;
            break;
        }
        case 'C': {
            once();
            if (value.empty()) {
                settings.comment_mode = comments_only;
                break;
            }
            const int16_t mode = frame::read_digit(value.c_str());
            if (mode < 0 || mode > 3)
                frame::quit(ctx, frame::bad_argument, number);
            settings.comment_mode = mode;
            break;
        }
        case 'O': {
            once();
            frame::set_output_name(ctx, report_name, value, listing_name, ".XRF");
            named_output = true;
            break;
        }
        case 'P':
            once();
            if (value.empty() || value[0] != 'R')
                frame::quit(ctx, frame::bad_argument, number);
            report_name = "PRINTER";
            frame::open_printer(ctx, report_name);
            break;
        case 'T': {
            once();
            // One character is a digit or nothing; none, or more, is no tabs.
            if (value.size() == 1) {
                const int16_t spacing = frame::read_digit(value.c_str());
                if (spacing >= 0)
                    ctx.tab_spacing = spacing;
            } else {
                ctx.tab_spacing = 0;
            }
            if (ctx.tab_spacing < 0 || ctx.tab_spacing > 9)
                ctx.tab_spacing = 0;
            break;
        }
        default:
            frame::quit(ctx, frame::bad_argument, number);
        }
    }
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
        xref_tree tree;
        listing_scanner(listing, settings, tree, ctx.io.out).scan_listing();
        const std::vector<const xref_node*> entries = tree.in_order();

        ctx.io.out << "\n\nWriting to File: " << report_name << '\n';
        xref_report report(ctx, tree);
        frame::start_pages(ctx, [report_name](int page) { return page_heading(report_name, page); },
                           page_length);
        report.print_tree(entries);
    } catch (const std::bad_alloc&) {
        frame::quit(ctx, frame::no_memory);
    }
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    return frame::run_tool(xref_variant, args, io,
                           [&](frame::tool_context& ctx) { cross_reference(ctx, args); });
}

}  // namespace vx4xref
