// The layout of one listing statement: the label field, the mnemonic at
// column 16, the operands one tab stop later, and the address comment
// (";" and the address, then the bytes) at column 48, as in the sample
// listing.  Tab stops are every 8 columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/line_builder.h"

namespace vx4list {

// The longest line written, without its line end: the cross-referencer
// reads at most 199 characters of a line, its line end included.
inline constexpr size_t max_line_length = 198;

// "L" and the address in five or more hex digits.
std::string label_name(uint64_t address);

// The length of label_name(address).
size_t label_length(uint64_t address);

// Builds the statement into `line`.  `label` may be empty, `bytes` too.
// A statement that would not fit max_line_length, with `label_room` more
// characters for a label put in later, loses its bytes first and then the
// end of its operands; the address comment always stays.
void build_statement(frame::line_text& line, std::string_view label, std::string_view mnemonic,
                     std::string_view operands, uint64_t address, std::string_view bytes,
                     size_t label_room = 0);

// A statement built without a label, given `label`, built in `line`: the
// label and its colon take the place of the first tabs, which only fill
// the label field.
std::string_view add_label(frame::line_text& line, std::string_view label, std::string_view unlabelled);

}  // namespace vx4list
