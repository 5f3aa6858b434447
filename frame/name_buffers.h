// Name buffers: storing a name, refusing one longer than the system's path
// limit (name_capacity), and the report file's name by the -O rule.
#pragma once

#include <string>

#include "tool_context.h"

namespace frame {

// Stores `text` in a name buffer, refusing (quit) a name that does not fit.
void set_name(tool_context& ctx, std::string& buffer, const std::string& text);

// Which names the report file's naming refuses (code 9) when they do not
// fit a name buffer.
enum class name_check {
    chosen_and_result,  // the name chosen, and the name with its extension
    result_only,        // only the name with its extension
};

// Names the report file in `buffer` by the -O rule: `option_text` when it
// holds anything, else `source` without its directory; then `extension` in
// place of the name's own.
void set_output_name(tool_context& ctx, std::string& buffer, const std::string& option_text,
                     const std::string& source, const char* extension,
                     name_check check = name_check::chosen_and_result);

}  // namespace frame
