// The listing program's driver: the input is found and opened before any
// option is read; the output's name is checked before the work, and the
// file is created only once the program's bytes are read and walked.
#include "list_driver.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "asm_numbers.h"
#include "frame/line_builder.h"
#include "code_map.h"
#include "decoder.h"
#include "frame/ascii.h"
#include "frame/data_walk.h"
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
#include "statement_line.h"

namespace vx4list {

const frame::tool_variant list_variant{
    .title_lines = "VX4LIST Ver 1.0 - Disassembly Listing Program\n",
    .version_title = "VX4LIST Ver 1.0 - Disassembly Listing Program",
    .usage_text =
    " \n"
    "COMMAND LINE:  vx4list filename[.EXE|.COM] [-argument -argument...]\n"
    " \n"
    "Arguments:\n"
    "     -B<hex#>      Beginning Address to list (including code origin).\n"
    "     -C<hex#>      Code entry point (an address as listed; repeatable).\n"
    "     -E<hex#>      Ending Address to list (including code origin).\n"
    "     -HP<hex#>     CODE ORIGIN (default: 0 for an MZ file, else 100h).\n"
    "     -L            Straight listing from the first byte (no code walk).\n"
    "     -O<filename>  Output File: filename.DIS.\n"
    "                   (Output File MUST NOT exist).\n",
    .error_prefix = frame::error_prefix,
    .messages = list_messages,
};

namespace {

struct list_options {
    std::optional<uint32_t> begin;
    std::optional<uint32_t> end;
    std::optional<uint32_t> origin;
    std::vector<uint32_t> code_entries;
    bool straight = false;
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
        {.letters = "C", .reader = value_reader::hex, .once = frame::once_rule::repeatable,
         .apply = [&](const option_value& v) {
             if (!v.given)
                 v.refuse();
             options.code_entries.push_back(v.number);
         }},
        {.letters = "E", .reader = value_reader::hex, .apply = hex_into(options.end)},
        {.letters = "HP", .reader = value_reader::hex, .apply = hex_into(options.origin)},
        {.letters = "L",
         .apply = [&](const option_value& v) {
             if (!v.text.empty())
                 v.refuse();
             options.straight = true;
         }},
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

// The load image: after the header of an MZ file, as long as the header
// says (never past the file's end), listed from 0; the whole of any other
// file, listed from 100h.
struct image_layout {
    uint64_t header_size = 0;
    uint64_t image_size = 0;
    uint64_t origin = 0x100;
    frame::mz_header header{};
    bool mz = false;
    const char* rest_kind = nullptr;  // the program the rest of the file holds
    uint64_t past_image = 0;          // the bytes of an MZ file after its image
};

uint32_t read_le(const frame::input_file& input, uint64_t offset, size_t count)
{
    uint8_t b[4] = {0, 0, 0, 0};
    if (input.read_at(offset, b, count) != count)
        return 0;
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// A new-style executable behind the DOS stub: the relocation table offset
// is 40h or more, and the offset at 3Ch points at a signature in the file.
const char* new_executable_kind(const frame::input_file& input, const frame::mz_header& header)
{
    if (header.reloc_table_offset < 0x40 || input.size() < 0x40)
        return nullptr;
    const uint64_t at = read_le(input, 0x3C, 4);
    if (at < 0x40 || at + 2 > input.size())
        return nullptr;
    const uint32_t sig = read_le(input, at, 2);
    if (sig == 0x4550 && at + 4 <= input.size() && read_le(input, at + 2, 2) == 0)
        return "PE";
    if (sig == 0x454E)
        return "NE";
    if (sig == 0x454C)
        return "LE";
    if (sig == 0x584C)
        return "LX";
    return nullptr;
}

image_layout read_layout(frame::tool_context& ctx, const frame::input_file& input, const std::string& input_name)
{
    image_layout layout;
    layout.header = frame::read_mz_header(input);
    layout.image_size = input.size();
    const frame::mz_header& h = layout.header;
    if (!h.is_mz())
        return layout;
    if (!h.holds_header_size())
        frame::quit(ctx, frame::bad_header, input_name);
    layout.mz = true;
    layout.header_size = h.header_size();
    layout.origin = 0;
    if (layout.header_size > input.size())
        frame::quit(ctx, frame::bad_header, input_name);
    uint64_t end = uint64_t{h.page_count} * 512;
    if (h.last_page_bytes != 0 && h.last_page_bytes < 512 && end >= 512)
        end -= 512 - h.last_page_bytes;
    if (end < layout.header_size || end > input.size())
        end = input.size();
    layout.image_size = end - layout.header_size;
    layout.past_image = input.size() - end;
    layout.rest_kind = new_executable_kind(input, h);
    return layout;
}

// The bytes to list: the image cut to -B and -E, as image offsets.
struct stretch {
    uint64_t from = 0;
    uint64_t to = 0;  // exclusive; from == to is nothing
};

stretch choose_stretch(uint64_t origin, const list_options& options, uint64_t image_size)
{
    stretch s;
    if (image_size == 0)
        return s;
    const uint64_t last = origin + image_size - 1;
    const uint64_t from = options.begin && *options.begin > origin ? *options.begin : origin;
    const uint64_t to = options.end && *options.end < last ? *options.end : last;
    if (from > to)
        return s;
    s.from = from - origin;
    s.to = to - origin + 1;
    return s;
}

// The image, its relocated segment words, and its entry points.
// The bytes are read into `into`, the data walk's window, once: the walk
// and the data listing read them there, so a file that changes meanwhile
// changes nothing.
program_image read_image(frame::tool_context& ctx, const frame::input_file& input, const image_layout& layout,
                         const std::string& input_name, frame::window_reader& into)
{
    program_image image;
    image.mz = layout.mz;
    // Positions in the image are 32-bit numbers.
    if (layout.image_size > UINT32_MAX)
        frame::quit(ctx, frame::no_memory);
    const auto size = static_cast<uint32_t>(layout.image_size);
    uint8_t* bytes = into.hold(size);
    if (!bytes)
        frame::quit(ctx, frame::no_memory);
    if (input.read_at(layout.header_size, bytes, size) != size)
        frame::quit(ctx, frame::no_input, input_name);
    image.bytes = std::span<const uint8_t>(bytes, size);
    if (layout.mz) {
        const frame::mz_header& h = layout.header;
        for (uint32_t i = 0; i < h.reloc_count; ++i) {
            const uint64_t at = uint64_t{h.reloc_table_offset} + 4 * i;
            if (at + 4 > input.size())
                break;
            const uint64_t offset = read_le(input, at, 2) + uint64_t{read_le(input, at + 2, 2)} * 16;
            if (offset + 2 <= image.bytes.size())
                image.relocated.push_back(static_cast<uint32_t>(offset));
        }
        std::sort(image.relocated.begin(), image.relocated.end());
    }
    return image;
}

std::vector<code_entry> entry_points(const image_layout& layout, const list_options& options, uint64_t origin)
{
    std::vector<code_entry> entries;
    int64_t cs_base = 0;
    if (layout.mz) {
        cs_base = int64_t{layout.header.init_cs} * 16;
        entries.push_back({cs_base + layout.header.init_ip, cs_base, true});
    } else {
        cs_base = -static_cast<int64_t>(origin & 0xFFFF);
        entries.push_back({0, cs_base, true});
    }
    for (uint32_t address : options.code_entries) {
        const int64_t offset = int64_t{address} - static_cast<int64_t>(origin);
        // In the entry's code segment when it reaches there, else in one
        // that begins at the paragraph.
        const bool reached = offset >= cs_base && offset - cs_base <= 0xFFFF;
        entries.push_back({offset, reached ? cs_base : offset / 16 * 16, false});
    }
    return entries;
}

// The listing goes to its file in large blocks of whole lines; a write
// that fails ends the run with code 8.
void put_block(frame::tool_context& ctx, std::string& block)
{
    frame::put_lines(ctx, block);
    block.clear();
}

// Comment lines that the cross-referencer passes over (";-"): a rule, the
// file's name with the stretch (a name too long for one line goes on over
// further ";- " lines, none longer than the cross-referencer reads at
// once), what the rest of the file is when only the DOS stub is listed (or
// how many bytes follow the load image, which the listing leaves out), a
// rule; then the origin for the assembler.
void write_heading(frame::tool_context& ctx, const std::string& input_name, const image_layout& layout,
                   uint64_t origin, const stretch& s)
{
    const std::string rule = ";" + std::string(71, '-') + "\n";
    std::string about;
    for (char c : input_name)
        about += c >= 0x20 && c < 0x7F ? c : '?';
    if (s.from == s.to) {
        about += ": nothing to list";
    } else {
        about += ": disassembly of ";
        frame::append_hex(about, origin + s.from, 5);
        about += "h to ";
        frame::append_hex(about, origin + s.to - 1, 5);
        about += 'h';
    }
    const std::string lead = ";- ";
    const size_t per_line = max_line_length - lead.size();
    std::string text = rule;
    for (size_t at = 0; at < about.size(); at += per_line)
        text += lead + about.substr(at, per_line) + "\n";
    if (layout.rest_kind) {
        text += ";- Only the DOS stub is listed: the rest of the file is a ";
        text += layout.rest_kind;
        text += " program.\n";
    } else if (layout.past_image != 0) {
        text += ";- The file holds ";
        frame::append_hex(text, layout.past_image, 1);
        text += "h bytes after the load image, which are not listed.\n";
    }
    text += rule;
    if (s.from != s.to) {
        text += "\t\tORG\t";
        append_asm_number(text, origin + s.from);
        text += '\n';
    }
    put_block(ctx, text);
}

// Blocks of about this size go to the file.
constexpr size_t block_size = 1 << 16;
// The data lines' tabs stand every eight columns, as the statements' do;
// spaces inside their quoted texts stay spaces.
const frame::tab_stops& data_tab_stops()
{
    static const frame::tab_stops stops(8);
    return stops;
}
const frame::line_rules data_rules{.stops = &data_tab_stops(), .quote_aware = true, .cut_at_zero = false};

// The data extractor's lines, each with its line feed, shifted by one tab
// (after the label, where there is one): their mnemonics and comments then
// stand in the columns of the statements.
void append_data_lines(std::string& block, std::string_view lines)
{
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        if (end == std::string_view::npos)
            end = lines.size();
        const std::string_view line = lines.substr(at, end - at);
        const size_t label_end = line.empty() ? std::string_view::npos : line[0] == '\t' ? 0 : line.find('\t');
        if (label_end == std::string_view::npos) {
            block.append(line);
        } else {
            // After a label the tab goes after the label's own.
            block.append(line.substr(0, label_end));
            block += '\t';
            block.append(line.substr(label_end));
        }
        block += '\n';
        at = end + 1;
    }
}

void make_listing(frame::tool_context& ctx, const frame::tool_args& args)
{
    frame::input_file input;
    std::string input_name, output_name;
    open_input(ctx, args[1], input, input_name);
    const list_options options = read_options(ctx, args, input_name, output_name);
    if (frame::find_existing(output_name))
        frame::quit(ctx, frame::output_exists, output_name);
    const image_layout layout = read_layout(ctx, input, input_name);
    const uint64_t origin = options.origin ? *options.origin : layout.origin;
    const stretch s = choose_stretch(origin, options, layout.image_size);
    frame::data_region region;
    const program_image image = read_image(ctx, input, layout, input_name, region.input);

    const decoder dec;
    code_map map(image, dec);
    if (options.straight)
        map.sweep(layout.mz ? 0 : -static_cast<int64_t>(origin & 0xFFFF));
    else
        map.walk(entry_points(layout, options, origin));
    frame::open_output_file(ctx, output_name);
    write_heading(ctx, input_name, layout, origin, s);
    if (s.from == s.to)
        return;
    std::string block;
    block.reserve(block_size + 4096);
    // Data stretches are listed as the data extractor lists them, their
    // lines joining the block, which goes out whenever it is full.
    region.code_origin = static_cast<uint32_t>(origin);
    region.image_size = static_cast<uint32_t>(image.bytes.size());
    frame::data_walk data(region, data_rules, false, [&](std::string_view lines) {
        append_data_lines(block, lines);
        if (block.size() >= block_size)
            put_block(ctx, block);
    });
    listing_writer* probed_for = nullptr;
    frame::data_walk probe(region, data_rules, false,
                           [&](std::string_view lines) { probed_for->take_probed(lines); });
    listing_writer writer(image, map, dec, data, probe, origin, block);
    probed_for = &writer;
    writer.start(s.from, s.to);
    while (writer.write_next())
        if (block.size() >= block_size)
            put_block(ctx, block);
    put_block(ctx, block);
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
