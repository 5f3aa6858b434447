// The listing as a text file read line by line, the way fgets reads it
// into a 200-character buffer in text mode: at most 199 characters at a
// time, so the rest of a longer line comes back as the next line, and a CR
// LF line end read as its line feed alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text_reader.h"

namespace vx4xref {

inline constexpr size_t line_capacity = 199;

// One line as read: its bytes, the newline included when it fitted.
class listing_line {
public:
    // The line as a C string sees it: up to its first zero byte.
    std::string_view text() const { return {bytes_.data(), text_length_}; }

private:
    friend class listing_file;
    std::array<char, line_capacity + 1> bytes_{};
    size_t text_length_ = 0;
};

class listing_file {
public:
    // Opens an existing regular file; false when it cannot be read.
    bool open(const std::string& path);
    void close() { file_.close(); }

    // The listing's length in bytes when it was opened.
    uint64_t size() const { return size_; }

    // The next line, false at the end of the listing (nothing was left to
    // read, or the file could not be read any further).
    bool read_line(listing_line& line);

private:
    frame::text_reader file_;
    uint64_t size_ = 0;
};

}  // namespace vx4xref
