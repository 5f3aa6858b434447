// The header reporter's driver: options, output before input, the header lines.
#include "header_report.h"

#include "frame/ascii.h"
#include "frame/file_names.h"
#include "frame/line_builder.h"
#include "frame/line_writer.h"
#include "frame/name_buffers.h"
#include "frame/option_table.h"
#include "frame/quit.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "hdr_messages.h"

namespace vx4hdr {

const frame::tool_variant hdr_variant{
    .version_title = "VX4HDR Ver 1.0 - EXE File Header Program",
    .usage_text =
    "VX4HDR Ver 1.0 - EXE File Header Program\n"
    " \n"
    "COMMAND LINE:  vx4hdr filename[.EXE] [-argument -argument...]\n"
    " \n"
    "Arguments:\n"
    "     -O<filename>  Output File: filename.HDR.\n"
    "                   (Output File MUST NOT exist).\n"
    "     -P            PRINTER Output to default printer (stdprn).\n"
    "     -X            DO NOT Ouput relocatable items.\n",
    .option_prefixes = "-/\\",
    .bare_words_refused = false,
    .writer = frame::line_writer::raw,
    .writes_checked = false,
    .error_prefix = frame::error_prefix,
    .messages = hdr_messages,
};

namespace {

struct hdr_options {
    bool skip_relocs = false;
};

// Options are read left to right; the first bad one ends the run with its
// position (the file name is 1).  -O names the report after the program,
// or as it says, in `report_name`; -O and -P exclude each other.
hdr_options read_options(frame::tool_context& ctx, const frame::tool_args& args,
                         const std::string& program_name, std::string& report_name)
{
    using frame::option_value;
    hdr_options options;
    frame::option_table table(ctx, {
        {.letters = "O", .reader = frame::value_reader::name,
         .apply = [&](const option_value& v) {
             frame::set_output_name(ctx, report_name, std::string(v.text), program_name, ".HDR");
         }},
        {.letters = "PR", .flag = 'O',
         .apply = [&](const option_value&) { frame::open_printer(ctx, ""); }},  // the messages name no printer
        {.letters = "X", .apply = [&](const option_value&) { options.skip_relocs = true; }},
    });
    table.read_command_line(args);
    return options;
}

void open_input(frame::tool_context& ctx, frame::file_reader& file, const std::string& name)
{
    if (!frame::open_input_file(name, file))
        frame::quit(ctx, frame::no_input, name);
}

// The header's lines, each as its format in the comment above it shows.
void write_header_report(frame::tool_context& ctx, const std::string& program_name, const mz_header& h,
                         uint32_t file_size, uint32_t header_size)
{
    const int32_t program_size = static_cast<int32_t>(file_size - header_size);
    const uint32_t start_address = static_cast<uint32_t>(linear_address(h.init_cs, h.init_ip));
    frame::line_text line;
    const frame::line_rules rules = frame::report_rules(ctx);

    if (!ctx.on_console())
        frame::put_line(ctx, "VX486 (TM) - EXE File Header");
    frame::put_line(ctx, "\n");
    // "Program                     = %s\n"
    frame::put_line(ctx, line.start(rules).text("Program                     = ").text(program_name.c_str()).text("\n"));
    if (h.reloc_count == 0 && h.init_cs != 0)
        frame::put_line(ctx, "***  WARNING:  File is Packed  ***\n\n");
    // "File size                   = %Xh - %dd\n"
    frame::put_line(ctx, line.start(rules).text("File size                   = ").hex(file_size, 1).text("h - ")
                             .dec_signed(static_cast<int32_t>(file_size)).text("d\n"));
    // "Program size                = %Xh - %dd\n"
    frame::put_line(ctx, line.start(rules).text("Program size                = ").hex(static_cast<uint32_t>(program_size), 1)
                             .text("h - ").dec_signed(program_size).text("d\n"));
    // "Size of header              = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("Size of header              = ").hex(header_size, 4).text("h\n"));
    // "Overlay Number              = %u\n"
    frame::put_line(ctx, line.start(rules).text("Overlay Number              = ").dec(h.overlay_number).text("\n"));
    // "Checksum                    = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("Checksum                    = ").hex(h.checksum, 4).text("h\n"));
    frame::put_line(ctx, "\n");
    // "Code Segment                = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("Code Segment                = ").hex(h.init_cs, 4).text("h\n"));
    // "Instruction Pointer         = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("Instruction Pointer         = ").hex(h.init_ip, 4).text("h\n"));
    // "CS:IP - Start               = %04X:%04X - %05Xh\n"
    frame::put_line(ctx, line.start(rules).text("CS:IP - Start               = ").hex(h.init_cs, 4).text(":")
                             .hex(h.init_ip, 4).text(" - ").hex(start_address, 5).text("h\n"));
}

void write_stack_and_relocs(frame::tool_context& ctx, const mz_header& h, uint32_t file_size,
                            uint32_t header_size)
{
    const uint32_t program_size = file_size - header_size;
    const uint32_t stack_base = static_cast<uint32_t>(linear_address(h.init_ss, 0));
    frame::line_text line;
    const frame::line_rules rules = frame::report_rules(ctx);
    frame::put_line(ctx, "\n");
    // "Stack Segment               = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("Stack Segment               = ").hex(h.init_ss, 4).text("h\n"));
    // "Stack Offset (and size)     = %04Xh - %ud\n"
    frame::put_line(ctx, line.start(rules).text("Stack Offset (and size)     = ").hex(h.init_sp, 4).text("h - ")
                             .dec(h.init_sp).text("d\n"));
    // "SS:SP - Stack               = %04X:%04X - %05Xh to %05Xh\n"
    frame::put_line(ctx, line.start(rules).text("SS:SP - Stack               = ").hex(h.init_ss, 4).text(":")
                             .hex(h.init_sp, 4).text(" - ").hex(stack_base, 5).text("h to ")
                             .hex(stack_base + h.init_sp, 5).text("h\n"));
    // The stack segment begins before the end of the stored image.
    if (program_size > stack_base)
        frame::put_line(ctx, "***  WARNING:  Stack is Inside Program  ***\n");
    frame::put_line(ctx, "\n");
    // "Number of relocation items  = %u\n"
    frame::put_line(ctx, line.start(rules).text("Number of relocation items  = ").dec(h.reloc_count).text("\n"));
    // "First Relocation Address    = %04Xh\n"
    frame::put_line(ctx, line.start(rules).text("First Relocation Address    = ").hex(h.reloc_table_offset, 4).text("h\n"));
}

void report(frame::tool_context& ctx, const frame::tool_args& args)
{
    std::string program_name;
    frame::set_name(ctx, program_name, args[1]);
    frame::upper_case(program_name);
    std::string report_name;
    const hdr_options options = read_options(ctx, args, program_name, report_name);
    if (!report_name.empty())
        frame::open_output_file(ctx, report_name);  // before the input: a bad input leaves it empty
    // Whatever extension was typed, the file opened ends in ".EXE"; a dot
    // right after another dot stays in the name (A..B opens A..B.EXE).
    frame::set_name(ctx, program_name,
                    frame::with_extension(program_name, ".EXE", frame::dot_rule::not_after_dot));

    frame::file_reader file;
    open_input(ctx, file, program_name);
    const mz_header header = frame::read_mz_header(file.input());
    if (!header.is_mz())
        frame::quit(ctx, frame::not_exe, program_name);

    const uint32_t file_size = static_cast<uint32_t>(file.size());
    const uint32_t header_size = header.header_size();
    write_header_report(ctx, program_name, header, file_size, header_size);
    write_stack_and_relocs(ctx, header, file_size, header_size);
    if (header.reloc_count != 0 && !options.skip_relocs)
        list_relocations(reloc_listing_job{ctx, file, header, header_size});
}

}  // namespace

int run(const frame::tool_args& args, frame::tool_streams& io)
{
    return frame::run_tool(hdr_variant, args, io,
                           [&](frame::tool_context& ctx) { report(ctx, args); });
}

}  // namespace vx4hdr
