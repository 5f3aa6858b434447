// Case-insensitive lookup of DOS names in a Linux file tree.
#include "file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <vector>

#include "ascii.h"

namespace frame {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string without_directory(const std::string& name)
{
    size_t last = name.find_last_of("\\/");
    return last == std::string::npos ? name : name.substr(last + 1);
}

std::string with_extension(const std::string& name, const std::string& extension,
                           dot_rule rule)
{
    size_t last_sep = name.find_last_of("\\/");
    size_t part = last_sep == std::string::npos ? 0 : last_sep + 1;
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < part)
        return name + extension;
    // Only dots before it in its part: a hidden name or "." / "..", no extension.
    if (name.find_first_not_of('.', part) >= dot)
        return name + extension;
    if (rule == dot_rule::not_after_dot && name[dot - 1] == '.')
        return name + extension;
    return name.substr(0, dot) + extension;
}

bool is_absolute_path_word(const std::string& word)
{
    return word.size() > 1 && word[0] == '/' && word.find('/', 1) != std::string::npos;
}

namespace {

bool entry_exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string upper(std::string text)
{
    upper_case(text);
    return text;
}

// `part` within directory `dir` ("" for the current one, else ending in '/').
std::optional<std::string> find_part(const std::string& dir, const std::string& part)
{
    if (part.empty() || part == "." || part == ".." || entry_exists(dir + part))
        return part;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    const std::string wanted = upper(part);
    while (dirent* e = readdir(d)) {
        if (upper(e->d_name) == wanted) {
            found = e->d_name;
            ++matches;
        }
    }
    closedir(d);
    if (matches != 1)
        return std::nullopt;
    return found;
}

std::vector<std::string> split_parts(const std::string& name)
{
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (is_separator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Resolves parts [0, count) of `parts`; a leading empty part is the root.
std::optional<std::string> resolve_dirs(const std::vector<std::string>& parts, size_t count)
{
    std::string path;
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 && parts[0].empty()) {
            path.push_back('/');  // the root; path is still empty here
            continue;
        }
        std::optional<std::string> got = find_part(path, parts[i]);
        if (!got)
            return std::nullopt;
        path += *got + "/";
    }
    return path;
}

}  // namespace

std::optional<std::string> find_existing(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    std::vector<std::string> parts = split_parts(name);
    std::optional<std::string> dir = resolve_dirs(parts, parts.size() - 1);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> last = find_part(*dir, parts.back());
    if (!last || !entry_exists(*dir + (last->empty() ? "." : *last)))
        return std::nullopt;
    return *dir + *last;
}

std::string path_for_new_file(const std::string& name)
{
    std::vector<std::string> parts = split_parts(name);
    std::optional<std::string> dir = resolve_dirs(parts, parts.size() - 1);
    if (!dir) {
        // A directory that cannot be found: keep the name as built, so the
        // creation fails on it in the ordinary way.
        std::string path = name;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        return path;
    }
    return *dir + parts.back();
}

}  // namespace frame
