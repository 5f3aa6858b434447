// quit: the report's buffered lines go out, then the code's message from
// the tool's table, on the stream the table names, after the error prefix
// for codes above 1; then the streams are flushed, the report closed and
// the run ended.
#include "quit.h"

#include <string>

#include "quit_messages.h"
#include "text_format.h"

namespace frame {
namespace {

// What a message shows; the code decides which of the two it formats, so
// that a format is never given the other kind of value.
struct shown {
    std::string_view name;
    int number = 0;
};

[[noreturn]] void quit_showing(tool_context& ctx, int16_t code, shown arg)
{
    // The report so far goes on before any message, which may share its
    // stream or its terminal.  A normal end whose report did not get out
    // whole is no normal end.
    bool report_lost = !ctx.buffer.send();
    if (ctx.on_console() && !ctx.io.out.flush())
        report_lost = true;
    if (code == normal_end) {
        if (ctx.sink && !ctx.sink->close())
            report_lost = true;
        if (report_lost)
            quit_showing(ctx, write_failed, {ctx.report_name, 0});
    }

    const tool_variant& v = ctx.variant;
    const quit_text* message = nullptr;
    if (code >= 0 && code < quit_code_count && v.messages[static_cast<size_t>(code)].format)
        message = &v.messages[static_cast<size_t>(code)];

    // The normal end is reported only when the report went elsewhere.
    bool silent = code == normal_end && ctx.on_console();
    if (code > 1)
        ctx.io.err << v.error_prefix;
    if (message && !silent) {
        std::string text;
        switch (code) {
        case no_input:
        case not_exe:
        case bad_header:
        case no_output:
        case output_exists:
        case write_failed:
        case name_too_long:
            text = format(message->format, std::string(arg.name).c_str());
            break;
        case bad_argument:
        case bad_command_file_line:
            text = format(message->format, arg.number);
            break;
        default:
            text = message->format;
            break;
        }
        (message->to_stdout ? ctx.io.out : ctx.io.err) << text;
    }
    ctx.io.out.flush();
    ctx.io.err.flush();
    if (ctx.sink)
        ctx.sink->close();  // ending the run closes every stream; nothing is removed
    throw quit_signal{code == normal_end ? 0 : 1};
}

}  // namespace

void quit(tool_context& ctx, int16_t code) { quit_showing(ctx, code, {}); }

void quit(tool_context& ctx, int16_t code, std::string_view name) { quit_showing(ctx, code, {name, 0}); }

void quit(tool_context& ctx, int16_t code, int number) { quit_showing(ctx, code, {{}, number}); }

}  // namespace frame
