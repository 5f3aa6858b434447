// quit: the code's message from the tool's table, on the stream the table
// names, after the error prefix for codes above 1; then the streams are
// flushed, the report closed and the run ended.
#include "quit.h"

#include <charconv>
#include <string>

#include "quit_messages.h"

namespace frame {
namespace {

// What a message shows; the code decides which of the two it formats, so
// that a format is never given the other kind of value.
struct shown {
    std::string_view name;
    int number = 0;
};

// The message with its conversion ("%s" or "%d") replaced by `shown`, as
// printf would write it, and "%%" as one percent sign; the table's texts are
// never handed to printf as formats.
std::string fill_message(const char* format, std::string_view shown)
{
    std::string text;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
            text += shown;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

[[noreturn]] void quit_showing(tool_context& ctx, int16_t code, shown arg)
{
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
            // "%s" ends at a zero byte.
            text = fill_message(message->format, arg.name.substr(0, arg.name.find('\0')));
            break;
        case bad_argument:
        case bad_command_file_line: {
            char digits[16];  // "%d" of an int
            const auto end = std::to_chars(digits, digits + sizeof digits, arg.number).ptr;
            text = fill_message(message->format, std::string_view(digits, static_cast<size_t>(end - digits)));
            break;
        }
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
