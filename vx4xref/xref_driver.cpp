// The cross-referencer's driver: the listing is opened before any option
// is read, the report file after all of them.
#include "xref_driver.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

#include "frame/ascii.h"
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
#include "xref_index.h"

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

// One option word as the handler of its letter sees it.
struct option_word {
    int16_t number;     // its place on the command line (the listing's name is 1)
    std::string value;  // the text after the letter
};

// The options read so far and the handlers of their letters.
class option_reader {
public:
    // The report is named after `listing_name`, or by -O, in `report_name`.
    option_reader(frame::tool_context& ctx, const std::string& listing_name, std::string& report_name)
        : ctx_(ctx), listing_name_(listing_name), report_name_(report_name)
    {
    }

    // Applies one option word, numbered `number`.
    void read(std::string word, int16_t number);

    scan_settings settings;
    bool named_output = false;

private:
    void accepted(const option_word&) {}  // the report is the same with them
    void begin_line(const option_word& word);
    void end_line(const option_word& word);
    void comments(const option_word& word);
    void output_file(const option_word& word);
    void printer(const option_word& word);
    void tabs(const option_word& word);

    frame::tool_context& ctx_;
    const std::string& listing_name_;
    std::string& report_name_;
    frame::seen_flags seen_;
};

void option_reader::read(std::string word, int16_t number)
{
    using handler = void (option_reader::*)(const option_word&);
    struct letter_handler {
        char letter;
        unsigned char flag;  // the once rule's flag: -O and -P exclude each other
        handler apply;
    };
    static constexpr letter_handler handlers[] = {
        {'A', 'A', &option_reader::accepted},
        {'L', 'L', &option_reader::accepted},
        {'N', 'N', &option_reader::accepted},
        {'B', 'B', &option_reader::begin_line},
        {'E', 'E', &option_reader::end_line},
        {'C', 'C', &option_reader::comments},
        {'O', 'O', &option_reader::output_file},
        {'P', 'O', &option_reader::printer},
        {'T', 'T', &option_reader::tabs},
    };

    frame::upper_case(word);
    if (!frame::is_option_word(ctx_.variant, word))
        frame::quit(ctx_, frame::bad_argument, number);
    const char letter = word.size() > 1 ? word[1] : '\0';
    const auto found = std::find_if(std::begin(handlers), std::end(handlers),
                                    [&](const letter_handler& h) { return h.letter == letter; });
    if (found == std::end(handlers))
        frame::quit(ctx_, frame::bad_argument, number);
    if (seen_.repeat(found->flag))
        frame::quit(ctx_, frame::bad_argument, number);
    (this->*found->apply)({number, word.size() > 2 ? word.substr(2) : std::string()});
}

void option_reader::begin_line(const option_word& word)
{
    uint32_t line = 0;
    if (read_line_number(word.value, line) && line != 0)
        settings.begin_line = line - 1;
}

void option_reader::end_line(const option_word& word)
{
    uint32_t line = 0;
    if (read_line_number(word.value, line) && line != 0)
        settings.end_line = line;
}

void option_reader::comments(const option_word& word)
{
    if (word.value.empty()) {
        settings.comment_mode = comments_only;
        return;
    }
    const int16_t mode = frame::read_digit(word.value.c_str());
    if (mode < 0 || mode > 3)
        frame::quit(ctx_, frame::bad_argument, word.number);
    settings.comment_mode = mode;
}

void option_reader::output_file(const option_word& word)
{
    frame::set_output_name(ctx_, report_name_, word.value, listing_name_, ".XRF");
    named_output = true;
}

void option_reader::printer(const option_word& word)
{
    if (word.value.empty() || word.value[0] != 'R')
        frame::quit(ctx_, frame::bad_argument, word.number);
    report_name_ = "PRINTER";
    frame::open_printer(ctx_, report_name_);
}

void option_reader::tabs(const option_word& word)
{
    // One character is a digit or nothing; none, or more, is no tabs.
    if (word.value.size() == 1) {
        const int16_t spacing = frame::read_digit(word.value.c_str());
        if (spacing >= 0)
            ctx_.tab_spacing = spacing;
    } else {
        ctx_.tab_spacing = 0;
    }
    if (ctx_.tab_spacing < 0 || ctx_.tab_spacing > 9)
        ctx_.tab_spacing = 0;
}

// Options are read left to right; without -O or -P the report is the
// listing's name with ".XRF".
scan_settings read_options(frame::tool_context& ctx, const frame::tool_args& args,
                           const std::string& listing_name, std::string& report_name)
{
    option_reader reader(ctx, listing_name, report_name);
    for (size_t i = 2; i < args.size(); ++i)
        reader.read(args[i], static_cast<int16_t>(i < 32767 ? i : 32767));
    if (!reader.named_output && ctx.target != frame::report_target::printer)
        frame::set_output_name(ctx, report_name, "", listing_name, ".XRF");
    return reader.settings;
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
