// The suite banner line that every program writes first.
#pragma once

namespace frame {

inline constexpr const char suite_banner[] = "VX486 Disassembler Utilities";

}  // namespace frame
