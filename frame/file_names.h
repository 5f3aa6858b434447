// DOS-style file names on Linux: directory parts, extensions, and
// case-insensitive lookup of existing files.
#pragma once

#include <optional>
#include <string>

namespace frame {

// Everything after the last separator (all of it when there is none).
std::string without_directory(const std::string& name);

// Which dots of a name's last part end it when an extension is replaced.
enum class dot_rule {
    any,             // the last '.' of the last part
    not_after_dot,   // as `any`, but a '.' right after another '.' stays in the name
};

// `name` with its extension replaced by `extension` (which holds its own
// '.'), or with `extension` added when it has none.  Only a '.' in the last
// part of the path (after its last '/' or '\') counts, and only when that
// part holds something other than dots before it: "./PROG", "SUB.D/PROG",
// ".PROG" and "../X" have no extension.
std::string with_extension(const std::string& name, const std::string& extension,
                           dot_rule rule = dot_rule::any);

// A command-line word in a file name's place that begins with '/' is an
// option word unless a second '/' follows later in it: then it is an
// absolute path ("/home/me/prog"), while "/?", "/O" and "/X" stay options.
bool is_absolute_path_word(const std::string& word);

// The path of an existing entry for a DOS name: each part is taken as given
// when such an entry exists, else as the one entry of its directory whose
// name matches when both are upper-cased.  No such entry, or more than one
// candidate, gives nothing.
std::optional<std::string> find_existing(const std::string& name);

// The path at which to create a new file named `name`: the directory parts
// are looked up as by find_existing, the last part stays as built.
std::string path_for_new_file(const std::string& name);

// Opens the existing file `name`, looked up case-insensitively part by part,
// with `reader` (any reader with open(path), each built on input_file);
// false when there is none or it cannot be read.
template <class Reader>
bool open_input_file(const std::string& name, Reader& reader)
{
    std::optional<std::string> path = find_existing(name);
    return path && reader.open(*path);
}

}  // namespace frame
