// Text lines as DOS text mode read them, from a file and through a pipe:
// CR LF pairs, lone CRs, the line window, and pairs that straddle the
// reader's buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "frame/fd_io.h"
#include "frame/text_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace {

using test_support::visible;

// Where the reader's bytes come from: a file, a pipe written at once, or a
// pipe written a few bytes at a time, each piece read before the next is
// written, so that every read the reader makes comes back short.
enum class source { file, pipe, pipe_in_pieces };

// Writes `bytes` to `fd` in pieces of one, two and three bytes in turn,
// waiting after each until `read_end` holds nothing unread, or until the
// reader has stopped reading.
void write_in_pieces(int fd, int read_end, const std::string& bytes, const std::atomic<bool>& reader_done)
{
    static constexpr size_t sizes[] = {1, 2, 3};
    size_t turn = 0;
    for (size_t at = 0; at < bytes.size(); ++turn) {
        const size_t size = std::min(sizes[turn % 3], bytes.size() - at);
        EXPECT_TRUE(frame::write_all(fd, bytes.data() + at, size));
        at += size;
        int unread = 0;
        while (!reader_done && ::ioctl(read_end, FIONREAD, &unread) == 0 && unread > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// What `read_all` gives from a reader of `bytes` taken from `from`; the
// pipes are written by another thread.  `read_all` reads to the end.
template <class Read>
std::vector<std::string> read_from(source from, const std::string& bytes, Read read_all)
{
    frame::text_reader reader;
    if (from == source::file) {
        test_support::scratch_dir dir;
        dir.write("t.txt", bytes);
        EXPECT_TRUE(reader.open((dir.path() / "t.txt").string()));
        return read_all(reader);
    }
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    std::atomic<bool> reader_done = false;
    std::thread writer([&] {
        if (from == source::pipe_in_pieces)
            write_in_pieces(fds[1], fds[0], bytes, reader_done);
        else
            EXPECT_TRUE(frame::write_all(fds[1], bytes.data(), bytes.size()));
        ::close(fds[1]);
    });
    reader.read_from(fds[0]);
    std::vector<std::string> got = read_all(reader);
    // A reader that stopped early leaves bytes in the pipe: they are taken
    // here, so that the writer finishes and the test fails rather than hangs.
    reader_done = true;
    char rest[4096];
    while (::read(fds[0], rest, sizeof rest) > 0) {
    }
    writer.join();
    ::close(fds[0]);
    return got;
}

// Every window read from `bytes` with `capacity`.
std::vector<std::string> windows_of(const std::string& bytes, size_t capacity, source from = source::file)
{
    return read_from(from, bytes, [capacity](frame::text_reader& reader) {
        std::vector<std::string> windows;
        std::string window(capacity, '\0');
        while (size_t n = reader.read_line(window.data(), capacity))
            windows.push_back(visible(window.substr(0, n)));
        return windows;
    });
}

// The same lines as next_line leaves them in the reader's buffer.
std::vector<std::string> lines_in_place(const std::string& bytes, size_t capacity, source from = source::file)
{
    return read_from(from, bytes, [capacity](frame::text_reader& reader) {
        std::vector<std::string> lines;
        std::string_view line;
        while (reader.next_line(line, capacity))
            lines.push_back(visible(std::string(line)));
        return lines;
    });
}

TEST(TextReader, LineEndsAndWindows)
{
    struct row {
        const char* name;
        std::string bytes;
        size_t capacity;
        std::vector<std::string> windows;
    };
    const row rows[] = {
        {"cr_lf_is_a_line_feed", "ab\r\ncd\r\n", 10, {"ab\n", "cd\n"}},
        {"lone_cr_is_a_character", "a\rb\n", 10, {"a\rb\n"}},
        {"cr_before_the_pair_stays", "a\r\r\n", 10, {"a\r\n"}},
        {"cr_at_the_end_of_the_file_stays", "ab\r", 10, {"ab\r"}},
        {"lf_cr_is_no_pair", "a\n\rb\n", 10, {"a\n", "\rb\n"}},
        {"fits_only_without_its_cr", "abc\r\nd", 4, {"abc\n", "d"}},
        {"window_full_before_the_pair", "abcd\r\n", 4, {"abcd", "\n"}},
        {"cr_that_ends_a_window_stays", "abc\rd\n", 4, {"abc\r", "d\n"}},
        {"empty_file", "", 4, {}},
        {"lines_longer_than_a_piece", "first line\r\nsecond\r\r\nthird", 40, {"first line\n", "second\r\n", "third"}},
    };
    for (const row& r : rows) {
        std::vector<std::string> expected;
        for (const std::string& w : r.windows)
            expected.push_back(visible(w));
        EXPECT_EQ(windows_of(r.bytes, r.capacity), expected) << r.name;
        EXPECT_EQ(lines_in_place(r.bytes, r.capacity), expected) << r.name << " in place";
        EXPECT_EQ(windows_of(r.bytes, r.capacity, source::pipe_in_pieces), expected) << r.name << " in pieces";
        EXPECT_EQ(lines_in_place(r.bytes, r.capacity, source::pipe_in_pieces), expected)
            << r.name << " in place, in pieces";
    }
}

// What fgets in text mode gives: CR LF read as LF, then windows of at most
// `capacity` bytes that end after a line feed.
std::vector<std::string> model_windows(const std::string& bytes, size_t capacity)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    std::vector<std::string> windows;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        end = std::min(end, at + capacity);
        windows.push_back(visible(text.substr(at, end - at)));
        at = end;
    }
    return windows;
}

TEST(TextReader, PairsAcrossTheBufferMatchTextMode)
{
    // Lines of every length around the window, lone CRs among them, and a
    // file of several buffers, so that pairs and CRs fall on every edge.
    std::mt19937 random(1313);
    std::string bytes;
    while (bytes.size() < 300000) {
        const size_t length = 190 + random() % 20;
        for (size_t i = 0; i < length; ++i)
            bytes += random() % 50 == 0 ? '\r' : static_cast<char>('a' + random() % 26);
        bytes += random() % 4 == 0 ? "\n" : "\r\n";
    }
    EXPECT_EQ(windows_of(bytes, 199), model_windows(bytes, 199));
    EXPECT_EQ(lines_in_place(bytes, 199), model_windows(bytes, 199));
    // Through a pipe, whose reads come back shorter than the buffer.
    EXPECT_EQ(windows_of(bytes, 199, source::pipe), model_windows(bytes, 199));
    EXPECT_EQ(lines_in_place(bytes, 199, source::pipe), model_windows(bytes, 199));
    // A pair split by the buffer's edge: the CR last in one fill, its LF first in the next.
    const std::string split = std::string(65535, 'x') + "\r\nnext\r\n";
    EXPECT_EQ(windows_of(split, 70000), model_windows(split, 70000));
}

}  // namespace
