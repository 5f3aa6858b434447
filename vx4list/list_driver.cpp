// The listing program's driver: the input is found and opened before any
// option is read; the output's name is checked before the disassembler
// runs, and the file is created only once it has run well, so that a
// failed run leaves no listing behind.
#include "list_driver.h"

#include <new>
#include <optional>

#include "asm_numbers.h"
#include "branch_targets.h"
#include "first_pass.h"
#include "fd_lines.h"
#include "frame/ascii.h"
#include "frame/file_names.h"
#include "frame/input_file.h"
#include "frame/line_writer.h"
#include "frame/mz_header.h"
#include "frame/name_buffers.h"
#include "frame/option_table.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "list_messages.h"
#include "listing_writer.h"
#include "ndisasm_run.h"
#include "scratch_file.h"
#include "statement_line.h"

namespace vx4list {

const frame::tool_variant list_variant{
    .title_lines = "VX4LIST Ver 1.0 - Disassembly Listing Program\n",
    .opening_to_stdout = false,
    .version_title = "VX4LIST Ver 1.0 - Disassembly Listing Program",
    .usage_prefixes = "-/",
    .usage_words = 1,
    .usage_text =
    " \n"
    "COMMAND LINE:  vx4list filename[.EXE|.COM] [-argument -argument...]\n"
    " \n"
    "Arguments:\n"
    "     -B<hex#>      Beginning Address to list (including code origin).\n"
    "     -E<hex#>      Ending Address to list (including code origin).\n"
    "     -HP<hex#>     CODE ORIGIN (default: 0 for an MZ file, else 100h).\n"
    "     -O<filename>  Output File: filename.DIS.\n"
    "                   (Output File MUST NOT exist).\n",
    .usage_to_stdout = false,
    .option_prefixes = "-/",
    .first_option_word = 2,
    .option_scan = frame::scan_order::first_to_last,
    .bare_words_refused = true,
    .option_number_offset = 0,  // the first option word is shown as 2
    .initial_tab_spacing = 0,
    .writer = frame::line_writer::plain,
    .writes_checked = true,
    .error_prefix = frame::error_prefix,
    .messages = list_messages,
};

namespace {

struct list_options {
    std::optional<uint32_t> begin;
    std::optional<uint32_t> end;
    std::optional<uint32_t> origin;
};

// Options are read left to right, each numbered by its place on the
// command line (the program's name is 1).  A value that cannot be read is
// an error, as is a word without a prefix.
list_options read_options(frame::tool_context& ctx, const frame::tool_args& args,
                          const std::string& input_name, std::string& output_name)
{
    using frame::option_value;
    using frame::value_reader;
    list_options options;
    bool named_output = false;
    auto hex_into = [](std::optional<uint32_t>& setting) {
        return [to = &setting](const option_value& v) {
            if (!v.given)
                v.refuse();
            *to = v.number;
        };
    };
    frame::option_table table(ctx, {
        {.letters = "B", .reader = value_reader::hex, .apply = hex_into(options.begin)},
        {.letters = "E", .reader = value_reader::hex, .apply = hex_into(options.end)},
        {.letters = "HP", .reader = value_reader::hex, .apply = hex_into(options.origin)},
        {.letters = "O", .reader = value_reader::name,
         .apply = [&](const option_value& v) {
             frame::set_output_name(ctx, output_name, std::string(v.text), input_name, ".DIS");
             named_output = true;
         }},
    });
    table.read_command_line(args);
    if (!named_output)
        frame::set_output_name(ctx, output_name, "", input_name, ".DIS");
    return options;
}

bool has_extension(const std::string& name) { return frame::with_extension(name, ".") != name + "."; }

// A name with an extension is opened as it is; one without is NAME.EXE or,
// when there is none, NAME.COM (the message names NAME.EXE).  `input_name`
// becomes the name of the file opened.
std::string open_input(frame::tool_context& ctx, const std::string& word, frame::input_file& input,
                       std::string& input_name)
{
    std::string name = word;
    frame::upper_case(name);
    frame::set_name(ctx, input_name, name);
    std::optional<std::string> path;
    if (has_extension(name)) {
        path = frame::find_existing(name);
    } else {
        for (const char* extension : {".EXE", ".COM"}) {
            std::string candidate;
            frame::set_name(ctx, candidate, name + extension);
            path = frame::find_existing(candidate);
            if (path) {
                input_name = candidate;
                break;
            }
        }
        if (!path)
            input_name = name + ".EXE";
    }
    if (!path || !input.open(*path))
        frame::quit(ctx, frame::no_input, input_name);
    return *path;
}

// The load image: after the header of an MZ file, listed from 0; the whole
// of any other file, listed from 100h.
struct image_layout {
    uint64_t header_size = 0;
    uint64_t origin = 0x100;
};

image_layout read_layout(frame::tool_context& ctx, const frame::input_file& input,
                         const std::string& input_name)
{
    const frame::mz_header header = frame::read_mz_header(input);
    image_layout layout;
    if (!header.is_mz())
        return layout;
    if (!header.holds_header_size())
        frame::quit(ctx, frame::bad_header, input_name);
    layout.header_size = header.header_size();
    layout.origin = 0;
    if (layout.header_size > input.size())
        frame::quit(ctx, frame::bad_header, input_name);
    return layout;
}

// The bytes to list: the image cut to -B and -E.  `count` 0 is nothing.
struct stretch {
    uint64_t offset = 0;  // in the file
    uint64_t count = 0;
    uint64_t first = 0;   // the address of its first byte
};

stretch choose_stretch(const image_layout& layout, const list_options& options, uint64_t file_size)
{
    const uint64_t origin = options.origin ? *options.origin : layout.origin;
    const uint64_t image_size = file_size - layout.header_size;
    stretch s;
    if (image_size == 0)
        return s;
    const uint64_t last = origin + image_size - 1;
    const uint64_t from = options.begin && *options.begin > origin ? *options.begin : origin;
    const uint64_t to = options.end && *options.end < last ? *options.end : last;
    if (from > to)
        return s;
    s.offset = layout.header_size + (from - origin);
    s.count = to - from + 1;
    s.first = from;
    return s;
}

// Spool records are written in blocks of about this size.
constexpr size_t block_size = 1 << 16;

// Runs the disassembler over the stretch, gathering its branch targets
// into `targets` and its statements into `spool`.
void disassemble(frame::tool_context& ctx, const std::string& path, const frame::input_file& input,
                 const stretch& s, branch_targets& targets, scratch_file& spool)
{
    if (!spool.create_unnamed())
        frame::quit(ctx, frame::no_memory);
    ndisasm_request request{path, s.offset, s.first};
    // A stretch that ends before the file does is handed over as a copy of
    // exactly its bytes.
    scratch_file copy;
    if (s.offset + s.count < input.size()) {
        if (!copy.create_copy(input, s.offset, s.count))
            frame::quit(ctx, frame::no_memory);
        request = ndisasm_request{copy.path(), 0, s.first};
    }
    std::string records;
    records.reserve(block_size + 1024);
    first_pass pass(targets, s.first, s.count, records);
    bool spool_full = false;
    const bool ran = run_ndisasm(request, [&](std::string_view line) {
        if (!pass.add_line(line))
            return false;
        if (records.size() >= block_size) {
            spool_full = !spool.write_all(records.data(), records.size());
            records.clear();
        }
        return !spool_full;
    });
    if (spool_full)
        frame::quit(ctx, frame::no_memory);
    if (!ran || !pass.finish())
        frame::quit(ctx, frame::no_disassembler);
    if (!spool.write_all(records.data(), records.size()))
        frame::quit(ctx, frame::no_memory);
    targets.freeze();
}

// The listing goes to its file in large blocks of whole lines; a write
// that fails ends the run with code 8.
void put_block(frame::tool_context& ctx, std::string& block)
{
    frame::put_lines(ctx, block);
    block.clear();
}

// Comment lines that the cross-referencer passes over (";-"): a rule, the
// file's name with the stretch, a rule.  A name too long for one line goes
// on over further ";- " lines, none longer than the cross-referencer reads
// at once.
void write_heading(frame::tool_context& ctx, const std::string& input_name, const stretch& s)
{
    const std::string rule = ";" + std::string(71, '-') + "\n";
    std::string about;
    for (char c : input_name)
        about += c >= 0x20 && c < 0x7F ? c : '?';
    if (s.count == 0) {
        about += ": nothing to list";
    } else {
        about += ": disassembly of ";
        frame::append_hex(about, s.first, 5);
        about += "h to ";
        frame::append_hex(about, s.first + s.count - 1, 5);
        about += 'h';
    }
    const std::string lead = ";- ";
    const size_t per_line = max_line_length - lead.size();
    std::string text = rule;
    for (size_t at = 0; at < about.size(); at += per_line)
        text += lead + about.substr(at, per_line) + "\n";
    text += rule;
    put_block(ctx, text);
}

void write_listing(frame::tool_context& ctx, branch_targets& targets, scratch_file& spool)
{
    if (!spool.rewind())
        frame::quit(ctx, frame::no_memory);
    std::string block;
    block.reserve(block_size + 1024);
    listing_writer writer(targets, block);
    fd_lines lines(spool.fd());
    for (;;) {
        std::string_view line;  // a record
        const fd_lines::result r = lines.next(line);
        if (r == fd_lines::result::end)
            break;
        // The first pass wrote every record: only a failing scratch disk
        // makes one unreadable now.
        if (r == fd_lines::result::failed || !writer.add_record(line))
            frame::quit(ctx, frame::no_memory);
        if (block.size() >= block_size)
            put_block(ctx, block);
    }
    writer.finish();
    put_block(ctx, block);
}

void make_listing(frame::tool_context& ctx, const frame::tool_args& args)
{
    frame::input_file input;
    std::string input_name, output_name;
    const std::string path = open_input(ctx, args[1], input, input_name);
    const list_options options = read_options(ctx, args, input_name, output_name);
    if (frame::find_existing(output_name))
        frame::quit(ctx, frame::output_exists, output_name);
    const image_layout layout = read_layout(ctx, input, input_name);
    const stretch s = choose_stretch(layout, options, input.size());

    branch_targets targets;
    scratch_file spool;
    if (s.count > 0)
        disassemble(ctx, path, input, s, targets, spool);
    frame::open_output_file(ctx, output_name);
    write_heading(ctx, input_name, s);
    if (s.count > 0)
        write_listing(ctx, targets, spool);
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    return frame::run_tool(list_variant, args, io, [&](frame::tool_context& ctx) {
        try {
            make_listing(ctx, args);
        } catch (const std::bad_alloc&) {
            frame::quit(ctx, frame::no_memory);
        }
    });
}

}  // namespace vx4list
