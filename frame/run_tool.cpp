// run_tool: --help and --version, the opening lines, the usage rule, the
// body, and the one place where quit's end of a run is caught.
#include "run_tool.h"

#include <cstring>
#include <string>

#include "banner.h"
#include "file_names.h"
#include "help_version.h"
#include "quit.h"
#include "report_output.h"

namespace frame {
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
