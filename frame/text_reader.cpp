// Line reads over a file descriptor, with the CR of each CR LF pair dropped.
#include "text_reader.h"

#include <algorithm>
#include <cstring>

#include "fd_io.h"

namespace frame {

bool text_reader::open(const std::string& path)
{
    // A directory opens on this system but holds no lines to read: the
    // input file takes regular files only.
    if (!file_.open(path))
        return false;
    read_from(file_.fd());
    return true;
}

void text_reader::read_from(int fd)
{
    fd_ = fd;
    file_done_ = false;
    start_ = end_ = 0;
}

void text_reader::close()
{
    file_.close();
    fd_ = -1;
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
    // A pipe hands its bytes over in pieces: as many reads as it takes to
    // fill the buffer, so that it is short only at the end of the input (a
    // read of nothing) or on a read error, which ends it too.  Callers rely
    // on this: after a refill, at_hand holds or the rest of the input is in.
    const size_t n = read_fully(fd_, buffer_.data() + kept, wanted);
    end_ += n;
    if (n < wanted)
        file_done_ = true;
    return n > 0;
}

std::optional<text_reader::line_end> text_reader::line_end_within(size_t room) const
{
    const char* from = buffer_.data() + start_;
    const size_t avail = end_ - start_;
    if (avail == 0)
        return std::nullopt;
    // One byte more than there is room for: a CR LF pair stored as its
    // line feed takes one byte of room for two bytes of the file.
    const void* newline = std::memchr(from, '\n', std::min(room, avail - 1) + 1);
    if (!newline)
        return std::nullopt;
    const size_t at = static_cast<size_t>(static_cast<const char*>(newline) - from);
    const bool pair = at > 0 && from[at - 1] == '\r';
    const size_t kept = pair ? at - 1 : at;
    if (kept + 1 > room)
        return std::nullopt;
    return line_end{kept, at + 1};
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
        if (const std::optional<line_end> end = line_end_within(room)) {
            std::memcpy(into + length, from, end->kept);
            into[length + end->kept] = '\n';
            start_ += end->used;
            return length + end->kept + 1;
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
    if (const std::optional<line_end> end = line_end_within(capacity)) {
        from[end->kept] = '\n';  // the CR of a pair, or the line feed itself
        line = std::string_view(from, end->kept + 1);
        start_ += end->used;
        return true;
    }
    // No line end fits: as many bytes as there is room for, or the rest of
    // the file.
    const size_t take = std::min(capacity, avail);
    line = std::string_view(from, take);
    start_ += take;
    return true;
}

}  // namespace frame
