// Compression of runs of spaces, and the writers: line end into the report
// buffer, write check, then the page count or the console pause.
#include "line_writer.h"

#include <algorithm>

#include "quit.h"
#include "terminal_pause.h"

namespace frame {
namespace {

// Compresses `size` bytes at `in` into `out`, which may be `in` itself: the
// output is never longer than the input, and no byte is written before it
// has been read.  Returns the bytes written.  A run of spaces is taken
// whole: each tab stop it reaches becomes a tab (a single space when only
// one space led up to it), and the spaces after the last stop stay.
size_t entab_bytes(const char* in, size_t size, char* out, int16_t tab_spacing, bool quote_aware)
{
    size_t write = 0;
    int to_stop = tab_spacing;  // columns left before the next tab stop
    bool in_quote = false;
    size_t read = 0;
    while (read < size) {
        const char c = in[read];
        if (c == ' ' && !in_quote) {
            size_t run = 1;
            while (read + run < size && in[read + run] == ' ')
                ++run;
            read += run;
            while (run >= static_cast<size_t>(to_stop)) {
                out[write++] = to_stop > 1 ? '\t' : ' ';
                run -= static_cast<size_t>(to_stop);
                to_stop = tab_spacing;
            }
            to_stop -= static_cast<int>(run);
            for (; run > 0; --run)
                out[write++] = ' ';
            continue;
        }
        out[write++] = c;
        ++read;
        if (c == '\n') {
            to_stop = tab_spacing;
            in_quote = false;
            continue;
        }
        if (quote_aware && c == '"')
            in_quote = !in_quote;
        if (--to_stop == 0)
            to_stop = tab_spacing;
    }
    return write;
}

// The text as a C string sees it: up to its first zero byte.
std::string_view up_to_zero(std::string_view text)
{
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

bool writer_compresses(line_writer w) { return w != line_writer::raw; }

bool write_failed_so_far(const tool_context& ctx)
{
    return ctx.buffer.failed() || !*ctx.outfp || !ctx.buffer.target();
}

void begin_page(tool_context& ctx)
{
    auto& pages = ctx.pages;
    if (pages.number > 0)
        ctx.buffer.append("\f\n");
    pages.lines = 0;
    ++pages.number;
    ctx.buffer.append(pages.heading(pages.number));
    ctx.buffer.append(pages.number > 1 ? "\n\n\n" : "\n\n");
    if (write_failed_so_far(ctx))
        quit(ctx, write_failed, ctx.report_name);
}

}  // namespace

void entab_line(std::string& text, int16_t tab_spacing, bool quote_aware)
{
    const size_t length = up_to_zero(text).size();
    text.resize(entab_bytes(text.data(), length, text.data(), tab_spacing, quote_aware));
}

void start_pages(tool_context& ctx, std::function<std::string(int page)> heading, int page_length)
{
    ctx.pages = {std::move(heading), page_length, 0, 0};
    begin_page(ctx);
}

void check_write(tool_context& ctx)
{
    if (ctx.variant.writes_checked && write_failed_so_far(ctx))
        quit(ctx, write_failed, ctx.report_name);
}

void flush_report(tool_context& ctx) { ctx.buffer.flush(); }

void put_line(tool_context& ctx, std::string_view text)
{
    const line_writer writer = ctx.variant.writer;
    if (!writer_compresses(writer)) {
        put_compressed_line(ctx, text);
        return;
    }
    text = up_to_zero(text);
    if (ctx.tab_spacing <= 0) {
        put_compressed_line(ctx, text);
        return;
    }
    // The context's own buffer keeps its capacity from line to line.
    ctx.line.resize(text.size());
    ctx.line.resize(entab_bytes(text.data(), text.size(), ctx.line.data(), ctx.tab_spacing,
                                writer == line_writer::quote_aware));
    put_compressed_line(ctx, ctx.line);
}

void put_compressed_line(tool_context& ctx, std::string_view text)
{
    const line_writer writer = ctx.variant.writer;
    ctx.buffer.append(text);
    if (writer_compresses(writer))
        ctx.buffer.append('\n');
    check_write(ctx);
    if (writer == line_writer::paged) {
        if (ctx.pages.heading && ++ctx.pages.lines >= ctx.pages.length)
            begin_page(ctx);
    } else if (ctx.on_console()) {
        console_pause(ctx);
    }
}

}  // namespace frame
