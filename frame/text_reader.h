// Text files read line by line as DOS text mode read them: a CR right
// before a line feed goes with the line end, any other CR is a character.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "input_file.h"

namespace frame {

class text_reader {
public:
    text_reader() = default;
    text_reader(const text_reader&) = delete;
    text_reader& operator=(const text_reader&) = delete;

    // Opens an existing regular file; false when it cannot be read.
    bool open(const std::string& path);
    void close();

    // Reads the next line the way fgets reads it into a buffer of
    // `capacity` + 1 bytes: at most `capacity` bytes, up to and including
    // the line feed when it fits; the rest of a longer line comes back on
    // the next call.  A CR LF pair counts as its line feed alone, before the
    // limit is applied.  Returns the number of bytes stored in `into` (no
    // terminator added), 0 at the end of the file.
    size_t read_line(char* into, size_t capacity);

private:
    // Keeps the bytes not yet used and reads more after them; false when
    // the file holds no more.
    bool refill();

    input_file file_;
    uint64_t file_pos_ = 0;
    bool file_done_ = true;
    size_t start_ = 0;
    size_t end_ = 0;
    std::array<char, 65536> buffer_{};
};

}  // namespace frame
