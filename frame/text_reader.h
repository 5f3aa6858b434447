// Text read line by line as DOS text mode read it, from a file or any file
// descriptor: a CR right before a line feed goes with the line end, any
// other CR is a character.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "input_file.h"

namespace frame {

class text_reader {
public:
    text_reader() = default;
    text_reader(const text_reader&) = delete;
    text_reader& operator=(const text_reader&) = delete;

    // Opens an existing regular file; false when it cannot be read.
    bool open(const std::string& path);
    // Reads from `fd` (a pipe, a file), which stays its owner's to close.
    // Each refill fills the reader's buffer or reaches the end of the
    // input, however small the pieces a pipe delivers: a pipe's lines come
    // a buffer at a time.
    void read_from(int fd);
    void close();

    // Reads the next line the way fgets reads it into a buffer of
    // `capacity` + 1 bytes: at most `capacity` bytes, up to and including
    // the line feed when it fits; the rest of a longer line comes back on
    // the next call.  A CR LF pair counts as its line feed alone, before the
    // limit is applied.  Returns the number of bytes stored in `into` (no
    // terminator added), 0 at the end of the file.
    size_t read_line(char* into, size_t capacity);

    // The same line left where it lies in the reader's buffer, without a
    // copy: a CR LF pair shows as its line feed.  The text stays valid
    // until the buffer is refilled, which happens here only when fewer
    // than `capacity` + 2 bytes are at hand (see at_hand).  False at the
    // end of the file.  `capacity` is at most line_most.
    bool next_line(std::string_view& line, size_t capacity);

    // The longest line next_line takes.
    static constexpr size_t line_most = 4096;

    // True when `bytes` bytes not yet used are at hand, or the rest of the
    // file is.
    bool at_hand(size_t bytes) const { return end_ - start_ >= bytes || file_done_; }

    // The bytes at hand not yet used, as they lie in the buffer.
    std::string_view bytes_at_hand() const { return std::string_view(buffer_.data() + start_, end_ - start_); }

    // Keeps the bytes not yet used and reads more after them, which ends
    // the texts that next_line gave before; false when the file holds no
    // more.
    bool refill();

private:
    // Where the line at the start of the bytes at hand ends when its line
    // end falls within `room` bytes, a CR LF pair counted as its line feed:
    // the bytes before the line end, and the bytes it takes with it.
    struct line_end {
        size_t kept;
        size_t used;
    };
    std::optional<line_end> line_end_within(size_t room) const;

    input_file file_;  // the file that open opened
    int fd_ = -1;      // where the text is read from
    bool file_done_ = true;
    size_t start_ = 0;
    size_t end_ = 0;
    static constexpr size_t buffer_size = 65536;
    static_assert(line_most + 2 < buffer_size, "a line and its CR LF fit the buffer");
    std::array<char, buffer_size> buffer_{};
};

}  // namespace frame
