// What the robustness tests share: small inputs, and the state of a file
// (bytes and time) to show it untouched.  The opening lines and error
// prefixes come from tests/support/openings.h.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/cli_case.h"
#include "tests/support/mz_builder.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"
#include "tests/support/file_bytes.h"

namespace robust_test {

using test_support::err_prefix;
using test_support::opening;
using test_support::opening_of;
using test_support::unreadable_target;
inline const std::string& data_err_prefix = test_support::short_err_prefix;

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
    s.bytes = test_support::read_file(file);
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
