// The report buffer under the line writers: large writes to a pipe or file,
// every line at once to a watched terminal, the order of lines, batches
// and messages, and a lost report never passing for a normal end.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/line_writer.h"
#include "frame/quit.h"
#include "frame/quit_messages.h"
#include "frame/report_output.h"
#include "frame/tool_context.h"

namespace {

// A console that keeps what it is given and counts the writes and flushes
// that reach it; with `refuse` it takes nothing.
class counting_buf final : public std::streambuf {
public:
    explicit counting_buf(bool refuse = false) : refuse_(refuse) {}
    std::string text;
    int writes = 0;
    int flushes = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        ++writes;
        if (refuse_)
            return 0;
        text.append(s, static_cast<size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override
    {
        ++flushes;
        return refuse_ ? -1 : 0;
    }

private:
    bool refuse_;
};

// A terminal keyboard on which no key is ever pressed.
struct idle_keys final : frame::keyboard {
    bool key_waiting() override { return false; }
    int read_key() override { return -1; }
};

const frame::tool_variant plain_variant{.initial_tab_spacing = 8,
                                        .writer = frame::line_writer::plain,
                                        .writes_checked = true,
                                        .error_prefix = frame::short_error_prefix,
                                        .messages = frame::with_messages(
                                            frame::base_messages,
                                            {{frame::normal_end, frame::to_stdout("Done\n")},
                                             {frame::no_memory, frame::to_stdout("No memory\n")}})};

struct console_run {
    explicit console_run(bool refuse = false, frame::keyboard* keys = nullptr)
        : console(refuse), out(&console), io{in, out, err, keys}, ctx(plain_variant, io)
    {
    }
    // Runs `step` and gives the exit status that quit ends it with (-1: none).
    template <typename Step>
    int until_quit(Step step)
    {
        try {
            step();
        } catch (const frame::quit_signal& q) {
            return q.status;
        }
        return -1;
    }

    counting_buf console;
    std::ostream out;
    std::istringstream in;
    std::ostringstream err;
    frame::tool_streams io;
    frame::tool_context ctx;
};

TEST(ReportBuffer, LinesReachAPipeInLargeWrites)
{
    console_run r;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "line " + std::to_string(i);
        frame::put_line(r.ctx, line);
        expected += line + '\n';
    }
    EXPECT_LE(r.console.writes, static_cast<int>(expected.size() / frame::report_buffer::capacity) + 1);
    EXPECT_EQ(r.console.flushes, 0);
    frame::close_output(r.ctx);
    EXPECT_EQ(r.console.text, expected);
    EXPECT_EQ(r.console.flushes, 1);
}

TEST(ReportBuffer, EachLineShowsAtOnceOnAWatchedTerminal)
{
    idle_keys keys;
    console_run r(false, &keys);
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        frame::put_line(r.ctx, "line " + std::to_string(i));
        expected += "line " + std::to_string(i) + '\n';
        EXPECT_EQ(r.console.text, expected);
        EXPECT_EQ(r.console.flushes, i + 1);
    }
}

TEST(ReportBuffer, BatchesAndMessagesKeepTheirPlace)
{
    console_run r;
    // A batch larger than the buffer goes straight on, after the lines before it.
    const std::string block(frame::report_buffer::capacity * 2 + 5, 'x');
    const int status = r.until_quit([&] {
        frame::put_line(r.ctx, "first");
        frame::put_lines(r.ctx, block);
        frame::put_lines(r.ctx, "direct\n");
        frame::put_line(r.ctx, "last");
        frame::quit(r.ctx, frame::no_memory);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(r.console.text, "first\n" + block + "direct\nlast\nNo memory\n");
    EXPECT_EQ(r.err.str(), "\nERROR: ");
}

TEST(ReportBuffer, ALostReportIsNoNormalEnd)
{
    // The lines are still in the buffer when the run ends: the write that
    // fails then is found, named and ends the run with code 8.
    console_run r(true);
    const int status = r.until_quit([&] {
        frame::put_line(r.ctx, "lost");
        frame::quit(r.ctx, frame::normal_end);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(r.err.str(), "\nERROR: Writing to: \n");
    EXPECT_GE(r.console.writes, 1);
}

}  // namespace
