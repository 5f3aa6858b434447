// A table test: rows that carry their own name, by which gtest shows and
// names each case.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace test_support {

// The first field of a row: letters, digits and underscores, the test's name.
struct named_case {
    const char* name;
};

// A failing case shows as its name rather than as its bytes.
template <std::derived_from<named_case> Case>
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture of a table of rows: `using Suite = test_support::case_table<row>;`
template <std::derived_from<named_case> Case>
using case_table = ::testing::TestWithParam<Case>;

// For INSTANTIATE_TEST_SUITE_P: each row's test is named by the row.
inline constexpr auto case_name = [](const auto& info) { return std::string(info.param.name); };

}  // namespace test_support
