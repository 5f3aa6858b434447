// The writers: the report's line rules, the line end into the report
// buffer, the write check, then the page count or the console pause.
#include "line_writer.h"

#include <algorithm>
#include <stdexcept>

#include "quit.h"
#include "terminal_pause.h"

namespace frame {
namespace {

bool writer_compresses(line_writer w) { return w != line_writer::raw; }

bool write_failed_so_far(const tool_context& ctx) { return ctx.buffer.failed() || !ctx.buffer.target(); }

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

// What follows each line (and each batch outside pages): the write check,
// then the page count or, for a person watching, the console pause.
void after_line(tool_context& ctx)
{
    check_write(ctx);
    if (ctx.variant.writer == line_writer::paged) {
        if (ctx.pages.heading && ++ctx.pages.lines >= ctx.pages.length)
            begin_page(ctx);
    } else if (ctx.on_console()) {
        console_pause(ctx);
    }
}

// Writes a line as it is built, with the writer's line end.
void write_line(tool_context& ctx, std::string_view text)
{
    ctx.buffer.append(text);
    if (writer_compresses(ctx.variant.writer))
        ctx.buffer.append('\n');
    after_line(ctx);
}

}  // namespace

line_rules report_rules(tool_context& ctx)
{
    const line_writer writer = ctx.variant.writer;
    if (!writer_compresses(writer))
        return line_rules{};
    if (ctx.stops.spacing() != static_cast<uint32_t>(ctx.tab_spacing > 0 ? ctx.tab_spacing : 0))
        ctx.stops = tab_stops(ctx.tab_spacing);
    return line_rules{.stops = &ctx.stops, .quote_aware = writer == line_writer::quote_aware, .cut_at_zero = true};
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

void put_line(tool_context& ctx, std::string_view text)
{
    if (!writer_compresses(ctx.variant.writer)) {
        write_line(ctx, text);
        return;
    }
    // The context's own buffer keeps its size from line to line: it only
    // grows, so that no line pays for filling it first.  A built line is
    // never longer than its text.
    if (ctx.line.size() < text.size() + line_builder::overshoot)
        ctx.line.resize(text.size() + line_builder::overshoot);
    line_builder line(ctx.line.data(), ctx.line.size(), report_rules(ctx));
    write_line(ctx, line.text(text).view());
}

void put_line(tool_context& ctx, line_builder& line) { write_line(ctx, line.view()); }

void put_lines(tool_context& ctx, std::string_view lines)
{
    if (ctx.variant.writer != line_writer::paged) {
        ctx.buffer.append(lines);
        after_line(ctx);
        return;
    }
    while (!lines.empty()) {
        const size_t end = std::min(lines.find('\n'), lines.size() - 1);
        ctx.buffer.append(lines.substr(0, end + 1));
        after_line(ctx);
        lines.remove_prefix(end + 1);
    }
}

}  // namespace frame
