// DOS-style file names on Linux: upper-casing, directory parts, extensions,
// and case-insensitive lookup of existing files.
#pragma once

#include <optional>
#include <string>

namespace frame {

// Upper-cases the ASCII letters a-z, nothing else.
void upper_case(std::string& text);

bool is_separator(char c);  // '\' or '/'

// Everything after the last separator (all of it when there is none).
std::string without_directory(const std::string& name);

// `name` cut at its last '.', wherever it stands, then `extension` appended.
std::string with_extension(const std::string& name, const std::string& extension);

// The path of an existing entry for a DOS name: each part is taken as given
// when such an entry exists, else as the one entry of its directory whose
// name matches when both are upper-cased.  No such entry, or more than one
// candidate, gives nothing.
std::optional<std::string> find_existing(const std::string& name);

// The path at which to create a new file named `name`: the directory parts
// are looked up as by find_existing, the last part stays as built.
std::string path_for_new_file(const std::string& name);

}  // namespace frame
