// The report's file and printer sinks put behind the context's stream.
#include "report_output.h"

#include <optional>
#include <string>

#include "file_names.h"
#include "quit.h"

namespace frame {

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

}  // namespace frame
