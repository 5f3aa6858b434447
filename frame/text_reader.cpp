// Line reads over an input file, with the CR of each CR LF pair dropped.
#include "text_reader.h"

#include <algorithm>
#include <cstring>

namespace frame {

bool text_reader::open(const std::string& path)
{
    // A directory opens on this system but holds no lines to read: the
    // input file takes regular files only.
    if (!file_.open(path))
        return false;
    file_pos_ = 0;
    file_done_ = false;
    start_ = end_ = 0;
    return true;
}

void text_reader::close()
{
    file_.close();
    file_done_ = true;
    start_ = end_ = 0;
}

bool text_reader::refill()
{
    if (file_done_)
        return false;
    const size_t kept = end_ - start_;
    std::memmove(buffer_.data(), buffer_.data() + start_, kept);
    start_ = 0;
    end_ = kept;
    const size_t wanted = buffer_.size() - kept;
    const size_t n = file_.read_at(file_pos_, buffer_.data() + kept, wanted);
    file_pos_ += n;
    end_ += n;
    // A short read is the end of the file (or a read error, which ends it too).
    if (n < wanted)
        file_done_ = true;
    return n > 0;
}

size_t text_reader::read_line(char* into, size_t capacity)
{
    size_t length = 0;
    while (length < capacity) {
        // Two bytes at hand, where the file has them: a CR is only known to
        // be a character once the byte after it has been seen.
        if (end_ - start_ < 2)
            refill();
        if (start_ == end_)
            break;
        const size_t room = capacity - length;
        const size_t avail = end_ - start_;
        const char* from = buffer_.data() + start_;
        // One byte more than there is room for: a CR LF pair stored as its
        // line feed takes one byte of room for two bytes of the file.
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', std::min(room + 1, avail)));
        if (newline) {
            const size_t at = static_cast<size_t>(newline - from);
            const bool pair = at > 0 && from[at - 1] == '\r';
            const size_t kept = pair ? at - 1 : at;  // the bytes before the line end
            if (kept + 1 <= room) {
                std::memcpy(into + length, from, kept);
                into[length + kept] = '\n';
                start_ += at + 1;
                return length + kept + 1;
            }
        }
        // No line end fits: take what there is room for, but leave a CR
        // that ends the bytes at hand for the next turn, which sees the byte
        // after it.
        size_t take = std::min(room, avail);
        if (take == avail && from[take - 1] == '\r' && !file_done_)
            --take;
        std::memcpy(into + length, from, take);
        length += take;
        start_ += take;
    }
    return length;
}

bool text_reader::next_line(std::string_view& line, size_t capacity)
{
    capacity = std::min(capacity, line_most);
    // Room for the longest line and a CR LF pair after it: the line is
    // whole in the buffer, and no CR waits for the byte after it.
    if (!at_hand(capacity + 2))
        refill();
    if (start_ == end_)
        return false;
    char* const from = buffer_.data() + start_;
    const size_t avail = end_ - start_;
    // One byte more than there is room for, as in read_line.
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', std::min(capacity + 1, avail)));
    if (newline) {
        const size_t at = static_cast<size_t>(newline - from);
        const bool pair = at > 0 && from[at - 1] == '\r';
        const size_t kept = pair ? at - 1 : at;
        if (kept + 1 <= capacity) {
            from[kept] = '\n';  // the CR of a pair, or the line feed itself
            line = std::string_view(from, kept + 1);
            start_ += at + 1;
            return true;
        }
    }
    // No line end fits: as many bytes as there is room for, or the rest of
    // the file.
    const size_t take = std::min(capacity, avail);
    line = std::string_view(from, take);
    start_ += take;
    return true;
}

}  // namespace frame
