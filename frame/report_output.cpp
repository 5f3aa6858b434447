// The report's file and printer sinks put behind the context's buffer.
#include "report_output.h"

#include <optional>
#include <string>

#include "file_names.h"
#include "quit.h"

namespace frame {

namespace {

// Expects ctx.sink to be open already. Switching the buffer's target first sends the bytes it
// still keeps to the old target, so earlier console text does not land in the file or spooler.
void take_sink(tool_context& ctx, report_target target, std::string_view name)
{
    ctx.buffer.set_target(ctx.sink->stream());
    ctx.target = target;
    ctx.report_name = name;
}

}  // namespace

void open_output_file(tool_context& ctx, const std::string& name)
{
    if (find_existing(name))
        quit(ctx, output_exists, name);
    // An entry that appears after the check above still ends in code 6, because creation reports
    // it apart from other failures. No case falls through, since quit never returns.
    switch (create_new_file(path_for_new_file(name), ctx.sink)) {
    case create_result::exists:
        quit(ctx, output_exists, name);
    case create_result::failed:
        quit(ctx, no_output, name);
    case create_result::created:
        break;
    }
    take_sink(ctx, report_target::file, name);
}

void open_append_file(tool_context& ctx, const std::string& name)
{
    std::optional<std::string> existing = find_existing(name);
    const std::string path = existing ? *existing : path_for_new_file(name);
    if (!append_to_file(path, ctx.sink))
        quit(ctx, no_output, name);
    take_sink(ctx, report_target::file, name);
}

void open_printer(tool_context& ctx, std::string_view name)
{
    ctx.sink = start_printer();
    if (!ctx.sink)
        quit(ctx, no_output, name);
    take_sink(ctx, report_target::printer, name);
}

void close_output(tool_context& ctx)
{
    // A loss is only noted here, so that the sink is still closed and released before quit throws.
    bool lost = !ctx.buffer.flush();
    if (ctx.sink) {
        if (!ctx.sink->close())
            lost = true;
        // The buffer points at the sink's stream, so it must be moved off before reset destroys
        // the sink.
        ctx.buffer.set_target(ctx.io.out);
        ctx.sink.reset();
    } else if (!ctx.io.out) {
        lost = true;
    }
    if (lost)
        quit(ctx, write_failed, ctx.report_name);
}

}  // namespace frame
