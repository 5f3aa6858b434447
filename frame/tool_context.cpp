// The line writer, quit and the start-up steps shared by the report tools.
#include "tool_context.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "banner.h"
#include "file_names.h"
#include "help_version.h"

namespace frame {

std::string format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    // Report lines are short: one pass into a small buffer is the usual case.
    char small[256];
    int size = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string text;
    if (size > 0 && static_cast<size_t>(size) < sizeof small) {
        text.assign(small, static_cast<size_t>(size));
    } else if (size > 0) {
        text.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(text.data(), text.size(), fmt, again);
        text.resize(static_cast<size_t>(size));
    }
    va_end(again);
    return text;
}

tool_context::tool_context(const tool_variant& v, tool_streams& streams)
    : variant(v), io(streams), outfp(&streams.out), tab_spacing(v.initial_tab_spacing)
{
}

void entab_line(std::string& text, int16_t tab_spacing, bool quote_aware)
{
    // The text is a C string: it ends at its first zero byte.
    size_t length = text.find('\0');
    if (length == std::string::npos)
        length = text.size();
    size_t write = 0;
    int col = 0;
    int pending = 0;
    bool in_quote = false;
    auto put = [&](char c) { text[write++] = c; };
    auto flush_pending = [&]() {
        for (; pending > 0; --pending)
            put(' ');
    };
    for (size_t read = 0; read < length; ++read) {
        char c = text[read];
        if (c == '\n') {
            flush_pending();
            put('\n');
            col = 0;
            in_quote = false;
            continue;
        }
        if (quote_aware && c == '"')
            in_quote = !in_quote;
        if (c == ' ' && !in_quote) {
            ++col;
            ++pending;
            if (col % tab_spacing == 0) {
                put(pending > 1 ? '\t' : ' ');
                pending = 0;
            }
            continue;
        }
        flush_pending();
        put(c);
        ++col;
    }
    flush_pending();
    text.resize(write);
}

namespace {

bool writer_compresses(line_writer w) { return w != line_writer::raw; }

void console_pause(tool_context& ctx)
{
    keyboard* keys = ctx.io.keys;
    if (!keys)
        return;
    // A person is watching: each line shows as it is written, as on a
    // line-buffered terminal, and before any pause.
    ctx.outfp->flush();
    if (!keys->key_waiting())
        return;
    int key = keys->read_key();
    if (key > 0)
        keys->read_key();  // the pause: wait for the key that resumes
}

void check_write(tool_context& ctx)
{
    if (ctx.variant.writes_checked && !*ctx.outfp)
        quit(ctx, write_failed);
}

}  // namespace

void put_line(tool_context& ctx, std::string_view text)
{
    const line_writer writer = ctx.variant.writer;
    if (!writer_compresses(writer)) {
        put_compressed_line(ctx, text);
        return;
    }
    // The text is a C string: it ends at its first zero byte.  The context's
    // own buffer keeps its capacity from line to line.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    if (ctx.tab_spacing <= 0) {
        put_compressed_line(ctx, text);
        return;
    }
    ctx.line.assign(text);
    entab_line(ctx.line, ctx.tab_spacing, writer == line_writer::quote_aware);
    put_compressed_line(ctx, ctx.line);
}

void put_compressed_line(tool_context& ctx, std::string_view text)
{
    const line_writer writer = ctx.variant.writer;
    if (writer_compresses(writer))
        *ctx.outfp << text << '\n';
    else
        *ctx.outfp << text;
    check_write(ctx);
    if (writer == line_writer::paged) {
        if (++ctx.page_lines >= ctx.variant.lines_per_page && ctx.page_header)
            ctx.page_header(ctx);
    } else if (ctx.on_console()) {
        console_pause(ctx);
    }
}

void quit(tool_context& ctx, int16_t code, int16_t arg)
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
            text = format(message->format, ctx.inname.c_str());
            break;
        case no_output:
        case output_exists:
        case write_failed:
            text = format(message->format, ctx.outname.c_str());
            break;
        case name_too_long:
            text = format(message->format, ctx.rejected_name.c_str());
            break;
        case bad_argument:
        case bad_command_file_line:
            text = format(message->format, static_cast<int>(arg));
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

void set_name(tool_context& ctx, std::string& buffer, const std::string& text)
{
    if (text.size() > name_capacity) {
        ctx.rejected_name = text;
        quit(ctx, name_too_long);
    }
    buffer = text;
}

void set_output_name(tool_context& ctx, const std::string& option_text, const std::string& source,
                     const char* extension, name_check check)
{
    std::string name = option_text.empty() ? without_directory(source) : option_text;
    if (check == name_check::chosen_and_result)
        set_name(ctx, name, name);
    set_name(ctx, ctx.outname, with_extension(name, extension));
}

void open_output_file(tool_context& ctx)
{
    if (find_existing(ctx.outname))
        quit(ctx, output_exists);
    switch (create_new_file(path_for_new_file(ctx.outname), ctx.sink)) {
    case create_result::exists:
        quit(ctx, output_exists);
    case create_result::failed:
        quit(ctx, no_output);
    case create_result::created:
        break;
    }
    ctx.outfp = &ctx.sink->stream();
    ctx.target = report_target::file;
}

void open_append_file(tool_context& ctx)
{
    std::optional<std::string> existing = find_existing(ctx.outname);
    const std::string path = existing ? *existing : path_for_new_file(ctx.outname);
    if (!append_to_file(path, ctx.sink))
        quit(ctx, no_output);
    ctx.outfp = &ctx.sink->stream();
    ctx.target = report_target::file;
}

void open_printer(tool_context& ctx)
{
    ctx.sink = start_printer();
    if (!ctx.sink)
        quit(ctx, no_output);
    ctx.outfp = &ctx.sink->stream();
    ctx.target = report_target::printer;
}

void close_output(tool_context& ctx)
{
    bool lost = false;
    if (ctx.sink) {
        lost = !ctx.sink->close();
        ctx.sink.reset();
        ctx.outfp = &ctx.io.out;
    } else {
        ctx.io.out.flush();
        lost = !ctx.io.out;
    }
    if (lost)
        quit(ctx, write_failed);
}

namespace {

bool usage_applies(const tool_variant& v, const tool_args& args)
{
    if (args.size() < 2)
        return true;
    for (size_t word = 1; word <= static_cast<size_t>(v.usage_words) && word < args.size(); ++word) {
        const std::string& w = args[word];
        if (!w.empty() && std::strchr(v.usage_prefixes, w[0]) && !is_absolute_path_word(w))
            return true;
    }
    return false;
}

}  // namespace

int run_tool(const tool_variant& variant, const tool_args& args, tool_streams& io,
             const std::function<void(tool_context&)>& body)
{
    // Asked as Linux programs are asked: the answer alone, on standard
    // output, and a normal end.
    switch (linux_word_of(args)) {
    case linux_word::help:
        write_help(io.out, variant.usage_text);
        return 0;
    case linux_word::version:
        write_version(io.out, variant.version_title);
        return 0;
    case linux_word::none:
        break;
    }
    std::ostream& opening = variant.opening_to_stdout ? io.out : io.err;
    opening << '\n' << suite_banner << '\n' << variant.title_lines;
    if (usage_applies(variant, args)) {
        (variant.usage_to_stdout ? io.out : io.err) << variant.usage_text;
        io.out.flush();
        io.err.flush();
        return 1;
    }
    tool_context ctx(variant, io);
    try {
        body(ctx);
        close_output(ctx);
    } catch (const quit_signal& q) {
        if (io.keys)
            io.keys->release();
        return q.status;
    }
    if (io.keys)
        io.keys->release();
    io.err.flush();
    return 0;
}

}  // namespace frame
