// The listing as a text file read line by line, the way fgets reads it
// into a 200-character buffer in text mode: at most 199 characters at a
// time, so the rest of a longer line comes back as the next line, and a CR
// LF line end read as its line feed alone.  The lines are left where they
// were read, in the reader's buffer, until more of the file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/text_reader.h"

namespace vx4xref {

inline constexpr size_t line_capacity = 199;

class listing_file {
public:
    // Opens an existing regular file; false when it cannot be read.
    bool open(const std::string& path);
    void close() { reader_.close(); }

    // The listing's length in bytes when it was opened.
    uint64_t size() const { return size_; }

    // The next line as a C string sees it: up to its first zero byte, the
    // newline included when it fitted.  False at the end of the listing
    // (nothing was left to read, or the file could not be read any
    // further).  The text stays valid until more of the file is read:
    // here, when at_hand has not been made true, or by read_more.
    bool read_line(std::string_view& line);

    // True when the next `lines` lines can be read without more of the
    // file, so that the lines read before stay valid.
    bool at_hand(size_t lines) const { return reader_.at_hand(lines * (line_capacity + 2)); }

    // Reads more of the file after the bytes not yet used, which ends the
    // texts of the lines read before.
    void read_more();

private:
    frame::text_reader reader_;
    uint64_t size_ = 0;
    // Whether the bytes read in last hold a zero byte: only then is each
    // line searched for one.
    bool zero_at_hand_ = false;
};

}  // namespace vx4xref
