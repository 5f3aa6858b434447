// Compression of runs of spaces, and the writers: line end, write check,
// then the page count or the console pause.
#include "line_writer.h"

#include <algorithm>

#include "quit.h"
#include "terminal_pause.h"

namespace frame {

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

void begin_page(tool_context& ctx)
{
    std::ostream& out = *ctx.outfp;
    auto& pages = ctx.pages;
    if (pages.number > 0)
        out << "\f\n";
    pages.lines = 0;
    ++pages.number;
    out << pages.heading(pages.number) << "\n\n";
    if (pages.number > 1)
        out << '\n';
    if (!out)
        quit(ctx, write_failed, ctx.report_name);
}

}  // namespace

void start_pages(tool_context& ctx, std::function<std::string(int page)> heading, int page_length)
{
    ctx.pages = {std::move(heading), page_length, 0, 0};
    begin_page(ctx);
}

void check_write(tool_context& ctx)
{
    if (ctx.variant.writes_checked && !*ctx.outfp)
        quit(ctx, write_failed, ctx.report_name);
}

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
        if (ctx.pages.heading && ++ctx.pages.lines >= ctx.pages.length)
            begin_page(ctx);
    } else if (ctx.on_console()) {
        console_pause(ctx);
    }
}

}  // namespace frame
