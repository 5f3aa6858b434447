// A stretch of data bytes cut into the items the listing writes, in the
// manner of vx4data: runs of eight or more equal bytes as DUP() (at most
// 256 in one), texts of eight or more printable characters as quoted DB
// (at most 48 in one line, a '$' ending its text), every other byte a DB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx4list {

enum class data_kind : uint8_t { byte, text, run };

struct data_item {
    data_kind kind = data_kind::byte;
    size_t length = 1;
};

inline constexpr size_t min_run = 8;
inline constexpr size_t max_run = 256;
inline constexpr size_t min_text = 8;
inline constexpr size_t max_text = 48;

// Printable and not the double quote, which ends a quoted text.
inline bool is_text_byte(uint8_t b) { return b >= 0x20 && b < 0x7F && b != '"'; }

// The item at the start of `bytes` (`size` > 0).  `continues_text`: the
// item before was a text cut at 48 characters, which goes on here at any
// length.
data_item next_data_item(const uint8_t* bytes, size_t size, bool continues_text);

}  // namespace vx4list
