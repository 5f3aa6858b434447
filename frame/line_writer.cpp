// Compression of runs of spaces, and the writers: line end into the report
// buffer, write check, then the page count or the console pause.
#include "line_writer.h"

#include <algorithm>
#include <cstring>

#include "quit.h"
#include "terminal_pause.h"

namespace frame {
namespace {

// The text as a C string sees it: up to its first zero byte.
std::string_view up_to_zero(std::string_view text)
{
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

// Compresses `size` bytes at `in` into `out`, which may be `in` itself: the
// output is never longer than the input, and no byte is written before it
// has been read.  A zero byte ends the text, as it ends a C string.
// Returns the bytes written.  A run of spaces is taken whole: each tab stop
// it reaches becomes a tab (a single space when only one space led up to
// it), and the spaces after the last stop stay.  The stops lie every
// `tab_spacing` columns of the input, counted from the line's start (each
// byte, a tab too, takes one column); a spacing below one has no stops.
template <bool quote_aware>
size_t entab_bytes_as(const char* in, size_t size, char* out, size_t spacing)
{
    size_t write = 0;
    size_t stop = spacing;  // where the next tab stop after the current column lies in `in`
    bool in_quote = false;  // stays false when quotes are not looked at
    size_t read = 0;
    while (read < size) {
        // The bytes up to the next run of spaces go over as they are.
        for (; read < size && (in[read] != ' ' || in_quote); ++read) {
            const char c = in[read];
            if (c == '\0')
                return write;
            out[write++] = c;
            if (c == '\n') {
                stop = read + 1 + spacing;  // the columns start again after it
                in_quote = false;
            } else if (quote_aware && c == '"') {
                in_quote = !in_quote;
            }
        }
        if (read == size)
            break;
        while (stop <= read)
            stop += spacing;

        size_t end = read + 1;
        while (end < size && in[end] == ' ')
            ++end;
        for (; stop <= end; stop += spacing) {
            out[write++] = stop - read > 1 ? '\t' : ' ';
            read = stop;
        }
        for (; read < end; ++read)
            out[write++] = ' ';
    }
    return write;
}

size_t entab_bytes(const char* in, size_t size, char* out, int16_t tab_spacing, bool quote_aware)
{
    if (tab_spacing <= 0) {
        const std::string_view text = up_to_zero(std::string_view(in, size));
        std::memmove(out, text.data(), text.size());
        return text.size();
    }
    const auto spacing = static_cast<size_t>(tab_spacing);
    return quote_aware ? entab_bytes_as<true>(in, size, out, spacing) : entab_bytes_as<false>(in, size, out, spacing);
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
    text.resize(entab_bytes(text.data(), text.size(), text.data(), tab_spacing, quote_aware));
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
    if (ctx.tab_spacing <= 0) {
        put_compressed_line(ctx, up_to_zero(text));
        return;
    }
    // The context's own buffer keeps its size from line to line: it only
    // grows, so that no line pays for filling it first.
    if (ctx.line.size() < text.size())
        ctx.line.resize(text.size());
    const size_t size = entab_bytes(text.data(), text.size(), ctx.line.data(), ctx.tab_spacing,
                                    writer == line_writer::quote_aware);
    put_compressed_line(ctx, std::string_view(ctx.line.data(), size));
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
