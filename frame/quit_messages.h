// The numbered messages of each report tool, with their punctuation and streams.
#pragma once

#include <array>

#include "tool_variant.h"

namespace frame {

using quit_messages = std::array<quit_text, quit_code_count>;

extern const quit_messages vx4data_messages;
extern const quit_messages vx4comp_messages;
extern const quit_messages vx4xref_messages;
extern const quit_messages vx4hdr_messages;
extern const quit_messages vx4list_messages;

inline constexpr const char short_error_prefix[] = "\nERROR: ";  // the data extractor's
inline constexpr const char error_prefix[] = "\n\nERROR: ";

}  // namespace frame
