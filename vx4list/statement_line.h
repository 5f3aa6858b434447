// What the listing's statements share: the label names and the longest
// line, which the cross-referencer reads whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx4list {

// The longest line written, without its line end: the cross-referencer
// reads at most 199 characters of a line, its line end included.
inline constexpr size_t max_line_length = 198;

// "L" and the address in five or more hex digits.
std::string label_name(uint64_t address);

}  // namespace vx4list
