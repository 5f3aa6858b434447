// The resynchronising comparison: difference rows, resync after bytes that
// one file has in excess, and the end messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cmp_file.h"
#include "frame/tool_context.h"

namespace vx4comp {

inline constexpr int lookahead_size = 100;
inline constexpr int match_count = 5;  // bytes of a head compared, as strncmp(head, place, 5)

// Whether the bytes at `place` match a head of which only the first
// `head_read` bytes were really read: the head's bytes up to and including
// its first zero byte, five at most, must equal those at `place`, and must
// all lie among the bytes read.
bool head_matches(const uint8_t* head, int head_read, const uint8_t* place);

// The number of equal bytes at the start of `a` and `b`, at most `n`.
size_t equal_prefix(const uint8_t* a, const uint8_t* b, size_t n);

// Compares file 1 with file 2 from their positions to the end of either,
// or to a failed resynchronisation, writing the report through put_line.
void compare_files(frame::tool_context& ctx, cmp_file& file1, cmp_file& file2, uint32_t code_origin);

}  // namespace vx4comp
