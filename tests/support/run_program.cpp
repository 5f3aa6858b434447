// Spawns a built program in a scratch directory and collects what it leaves.
#include "run_program.h"

#include "child_process.h"
#include "file_bytes.h"
#include "scratch_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace test_support {
namespace fs = std::filesystem;

std::string program_path(const std::string& name) { return std::string(VX_BIN_DIR) + "/" + name; }

namespace {

std::string replace_dir(std::string text, const std::string& dir)
{
    // The search starts over after each replacement, so "$DIR/a:$DIR/b" has both places filled.
    // `dir` must not contain "$DIR" itself, or the loop would not end.
    for (size_t at; (at = text.find("$DIR")) != std::string::npos;)
        text.replace(at, 4, dir);
    return text;
}

}  // namespace

program_run run_program(const std::string& program, const std::vector<std::string>& args,
                        const run_setup& setup, const other_entries& entries)
{
    // Lives until the result has been built, so the files are read back before the directory is
    // removed.
    const scratch_dir scratch;
    const std::string dir = scratch.path().string();
    // Directories and links come before the setup's files, so a file may be named inside one of
    // these directories. Link targets are used as given, with no "$DIR" replaced.
    for (const std::string& name : entries.dirs)
        fs::create_directories(fs::path(dir) / name);
    for (const auto& [name, target] : entries.links)
        fs::create_symlink(target, fs::path(dir) / name);
    return run_program_in(dir, program, args, setup);
}

program_run run_program_in(const std::string& dir, const std::string& program,
                           const std::vector<std::string>& args, const run_setup& setup,
                           const run_limits& limits)
{
    for (const auto& [name, bytes] : setup.files)
        write_file(fs::path(dir) / name, bytes);
    // Sets mode 0755 in place of the old one. This follows the writing because fs::permissions
    // throws for a file that does not exist.
    for (const std::string& name : setup.executables)
        fs::permissions(fs::path(dir) / name, fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    child_options child;
    child.argv.push_back(program_path(program));
    for (const std::string& arg : args)
        child.argv.push_back(replace_dir(arg, dir));
    for (const std::string& entry : setup.env)
        child.env.push_back(replace_dir(entry, dir));
    child.dir = dir;
    child.file_size_limit = limits.file_size_limit;
    child.address_space_limit = limits.address_space_limit;

    int stdout_file = -1;
    if (!limits.stdout_path.empty()) {
        // Without O_CREAT or O_TRUNC the path must already exist, and a regular file keeps its old
        // contents beyond what the program writes over.
        stdout_file = open(limits.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (stdout_file < 0)
            throw std::runtime_error("cannot open " + limits.stdout_path);
    }
    child.std_fds = {-1, stdout_file, -1};
    child_run ran;
    // The descriptor belongs to this function, so it is closed on the way out of a failed run as
    // well.
    try {
        ran = run_child(child, setup.input, limits.timeout_ms);
    } catch (...) {
        if (stdout_file >= 0)
            close(stdout_file);
        throw;
    }
    if (stdout_file >= 0)
        close(stdout_file);

    program_run run;
    run.dir = dir;
    run.out = std::move(ran.out);
    run.err = std::move(ran.err);
    run.status = ran.status;
    run.timed_out = ran.timed_out;
    // is_regular_file follows links, so the second test is what leaves out a link to a file. Names
    // are relative to `dir`, such as "sub/a.txt", and files from the setup are listed too if they
    // still exist.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && !entry.is_symlink())
            run.files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
    return run;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line feed adds no empty line, so "a" and "a\n" both give one line, while "a\n\nb"
    // gives three. An empty text gives none.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string visible(const std::string& bytes)
{
    std::string text;
    for (char byte : bytes) {
        // A plain char may be signed, and byte C3 would then be printed as FFFFFFC3.
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\n')
            text += "\\n\n";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\\')
            text += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            text += static_cast<char>(c);
        else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        }
    }
    return text;
}

}  // namespace test_support
