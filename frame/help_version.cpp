// The answers to --help and --version.
#include "help_version.h"

#include <string_view>

#include "banner.h"

namespace frame {

linux_word linux_word_of(const tool_args& args)
{
    // The word at index 0 is the program's own name, so a request needs at least two words.
    if (args.size() < 2)
        return linux_word::none;
    if (args[1] == "--help")
        return linux_word::help;
    if (args[1] == "--version")
        return linux_word::version;
    return linux_word::none;
}

void write_version(std::ostream& out, const char* title)
{
    out << suite_banner << '\n' << title << '\n';
    out.flush();
}

void write_help(std::ostream& out, const char* text)
{
    const std::string_view help(text);
    out << help;
    // An empty text gets a line feed too, since ends_with is false for it.
    if (!help.ends_with('\n'))
        out << '\n';
    out.flush();
}

}  // namespace frame
