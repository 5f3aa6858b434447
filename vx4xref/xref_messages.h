// The cross-referencer's messages: the shared ones as they stand.
#pragma once

#include "frame/quit_messages.h"

namespace vx4xref {

inline constexpr frame::quit_messages xref_messages = frame::base_messages;

}  // namespace vx4xref
