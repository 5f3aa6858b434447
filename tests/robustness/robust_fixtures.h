// What the robustness tests share: each program's opening lines and error
// prefix, small inputs, long names, and the entries of a scratch directory
// that a plain file map cannot hold (FIFOs, links, files that cannot be read).
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/mz_builder.h"
#include "tests/support/run_program.h"

namespace robust_test {

inline const std::string banner_line = "\nVX486 Disassembler Utilities\n";

// The opening lines a program writes before anything else, on each stream.
struct opening {
    std::string out;
    std::string err;
};

inline opening opening_of(const std::string& program)
{
    if (program == "vx4data")
        return {"", banner_line + "VX4DATA Ver 1.0 - Data Extraction Program\n\n"};
    if (program == "vx4comp")
        return {banner_line + "VX4COMP Ver 1.0 - Intelligent File Comparison\n", ""};
    if (program == "vx4xref")
        return {"", banner_line + "VX4XREF - Cross-Reference\n"};
    if (program == "vx4hdr")
        return {"", banner_line};
    if (program == "vx4list")
        return {"", banner_line + "VX4LIST Ver 1.0 - Disassembly Listing Program\n"};
    return {banner_line + "VX4CALC Ver 1.0 - Command Line Integer Calculator\n\n(press ?<ENTER> for help)\n\n", ""};
}

inline const std::string err_prefix = "\n\nERROR: ";
inline const std::string data_err_prefix = "\nERROR: ";

// The data extractor's listing around its item lines, tabs at 8.
inline std::string data_framed(const std::string& items)
{
    return "_DATA\tSEGMENT PARA PUBLIC 'DATA'\nASSUME\tDS:_DATA\n\n\n" + items + "\n\n_DATA\tENDS\n\tEND\n";
}

// A small MZ executable: a 32-byte header and `image`.
inline std::string small_exe(const std::string& image)
{
    test_support::mz_file f;
    f.image = image;
    return f.bytes();
}

// A relative name of exactly `length` characters that ends in `last`, with
// directory parts of `letter` in front.  A part holds at most 200 letters:
// a file system takes no more than 255 in one part (NAME_MAX), however long
// the whole path may be.
inline std::string long_name(size_t length, const std::string& last, char letter = 'D')
{
    size_t rest = length - last.size();  // the directory parts, each with its '/'
    if (last.size() > length || rest == 1)
        throw std::invalid_argument("no such long name");
    const size_t parts = (rest + 200) / 201;
    std::string name;
    for (size_t i = 0; i < parts; ++i) {
        const size_t part = rest / (parts - i);
        name.append(part - 1, letter).push_back('/');
        rest -= part;
    }
    return name + last;
}

// Everything before the last '/' of a name.
inline std::string directory_of(const std::string& name) { return name.substr(0, name.rfind('/')); }

// A path that cannot be read by this process: a file of mode 000 when
// permissions stop the reads (not for root), else a file of the kernel's
// that refuses even root; nothing when neither does.
inline std::optional<std::string> unreadable_target(const std::filesystem::path& dir)
{
    const std::filesystem::path locked = dir / ".locked";
    std::ofstream(locked) << "x";
    chmod(locked.c_str(), 0);
    const int fd = open(locked.c_str(), O_RDONLY);
    if (fd < 0)
        return locked.string();
    close(fd);
    std::filesystem::remove(locked);
    const char* write_only = "/proc/sys/vm/compact_memory";
    const int kfd = open(write_only, O_RDONLY);
    if (kfd < 0 && errno == EACCES)
        return std::string(write_only);
    if (kfd >= 0)
        close(kfd);
    return std::nullopt;
}

// Nanosecond modification time and bytes of a file, to show it untouched.
struct file_state {
    std::string bytes;
    struct timespec mtime {};

    bool operator==(const file_state& o) const
    {
        return bytes == o.bytes && mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

inline file_state state_of(const std::filesystem::path& file)
{
    file_state s;
    std::ifstream in(file, std::ios::binary);
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    struct stat st {};
    lstat(file.c_str(), &st);
    s.mtime = st.st_mtim;
    return s;
}

// Sets a file's times to a moment in the past with a nanosecond part, so
// that any write to it would show.
inline void age(const std::filesystem::path& file)
{
    const struct timespec past[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
    utimensat(AT_FDCWD, file.c_str(), past, AT_SYMLINK_NOFOLLOW);
}

}  // namespace robust_test
