// Name buffers and the -O rule, on top of the DOS name rules.
#include "name_buffers.h"

#include "file_names.h"
#include "quit.h"

namespace frame {

static_assert(name_capacity == 4095, "the name-too-long message states the limit in characters");

void set_name(tool_context& ctx, std::string& buffer, const std::string& text)
{
    if (text.size() > name_capacity)
        quit(ctx, name_too_long, text);
    buffer = text;
}

void set_output_name(tool_context& ctx, std::string& buffer, const std::string& option_text,
                     const std::string& source, const char* extension, name_check check)
{
    std::string name = option_text.empty() ? without_directory(source) : option_text;
    if (check == name_check::chosen_and_result)
        set_name(ctx, name, name);
    set_name(ctx, buffer, with_extension(name, extension));
}

}  // namespace frame
