// What the robustness tests share: small inputs.  The opening lines and
// error prefixes come from tests/support/openings.h.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace robust_test
