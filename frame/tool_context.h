// The run of one report tool: where the report goes, the names it shows,
// the line writer and the one way out, quit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "fd_output.h"
#include "file_names.h"
#include "tool_streams.h"
#include "tool_variant.h"

namespace frame {

// Names live in 80-character buffers: 79 characters and the terminator.
inline constexpr size_t name_capacity = 79;

enum class report_target { console, file, printer };

struct tool_context {
    tool_context(const tool_variant& variant, tool_streams& io);

    const tool_variant& variant;
    tool_streams& io;

    std::ostream* outfp;  // the console until start-up chooses otherwise
    report_target target = report_target::console;
    std::string outname;
    std::string inname;
    int16_t tab_spacing;

    // Paged writer: lines on the current page, and the tool's page heading.
    int page_lines = 0;
    std::function<void(tool_context&)> page_header;

    std::unique_ptr<report_sink> sink;  // file or spooler behind outfp
    std::string line;                   // put_line compresses its text here
    std::string rejected_name;          // shown by name_too_long

    bool on_console() const { return target == report_target::console; }
};

// Thrown by quit and caught once by run_tool: the run's exit status.
struct quit_signal {
    int status;
};

// Writes the message of `code` and ends the run (throws quit_signal).
[[noreturn]] void quit(tool_context& ctx, int16_t code, int16_t arg = 0);

// Writes one report line through the tool's line writer.
void put_line(tool_context& ctx, std::string_view text);

// The same for a text its caller has already compressed by the writer's own
// rule (and cut at any zero byte): everything put_line does but that.
void put_compressed_line(tool_context& ctx, std::string_view text);

// Compresses runs of spaces into tabs in place.
void entab_line(std::string& text, int16_t tab_spacing, bool quote_aware);

// Stores `text` in a name buffer, refusing (quit) a name that does not fit.
void set_name(tool_context& ctx, std::string& buffer, const std::string& text);

// Which names the report file's naming refuses (code 9) when they do not
// fit a name buffer.
enum class name_check {
    chosen_and_result,  // the name chosen, and the name with its extension
    result_only,        // only the name with its extension
};

// Names the report file (`outname`) by the -O rule: `option_text` when it
// holds anything, else `source` without its directory; then `extension` in
// place of the name's own.
void set_output_name(tool_context& ctx, const std::string& option_text, const std::string& source,
                     const char* extension, name_check check = name_check::chosen_and_result);

// Creates `outname` as a new file and makes it the report stream; an entry
// of that name that already exists ends the run with code 6, a failure to
// create it with code 2.
void open_output_file(tool_context& ctx);

// Opens `outname` for appending and makes it the report stream: an existing
// file (found as for reading) is only ever added to, a missing one is
// created; code 2 when neither can be done.
void open_append_file(tool_context& ctx);

// Opens the existing file `name`, looked up case-insensitively part by part,
// with `reader` (any reader with open(path), each built on input_file);
// false when there is none or it cannot be read.
template <class Reader>
bool open_input_file(const std::string& name, Reader& reader)
{
    std::optional<std::string> path = find_existing(name);
    return path && reader.open(*path);
}

// Makes the print spooler the report stream (code 2 when it cannot start).
void open_printer(tool_context& ctx);

// Flushes and closes the report stream; a loss ends the run with code 8.
void close_output(tool_context& ctx);

// The answers to --help and --version; otherwise the opening lines, the
// usage rule, then `body`; quit anywhere in it ends the run.  Returns the
// exit status.
int run_tool(const tool_variant& variant, const tool_args& args, tool_streams& io,
             const std::function<void(tool_context&)>& body);

// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace frame
