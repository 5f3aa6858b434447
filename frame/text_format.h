// printf into a std::string, for report lines built from formats.
#pragma once

#include <string>

namespace frame {

// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace frame
