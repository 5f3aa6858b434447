// What the robustness tests share: small inputs and long names.  The
// opening lines and error prefixes come from tests/support/openings.h.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/cli_case.h"
#include "tests/support/mz_builder.h"
#include "tests/support/openings.h"
#include "tests/support/run_program.h"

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

}  // namespace robust_test
