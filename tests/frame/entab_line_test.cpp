// Space-to-tab compression, plain and quote-aware, and the line writers
// that use it.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/line_writer.h"
#include "frame/quit_messages.h"
#include "frame/report_output.h"
#include "frame/tool_context.h"
#include "tests/support/run_program.h"

using test_support::visible;

namespace {

struct entab_case {
    const char* text;
    int16_t spacing;
    bool quote_aware;
    const char* expected;
};

TEST(EntabLine, CompressesRunsThatReachTabStops)
{
    const entab_case cases[] = {
        {"ab      c", 8, false, "ab\tc"},                // two letters, six spaces: one tab
        {"abcdefg h", 8, false, "abcdefg h"},            // one pending space at the stop stays
        {"a               b", 8, false, "a\t\tb"},       // stops at 8 and 16
        {"abc   ", 8, false, "abc   "},                  // trailing spaces remain
        {"a\tb     c", 8, false, "a\tb\tc"},             // a tab counts one column
        {"a  b   c", 1, false, "a  b   c"},              // spacing 1 never writes a tab
        {"ab      \nab      c", 8, false, "ab\t\nab\tc"},  // a newline restarts the columns
        {"x \"      \"      y", 8, true, "x \"      \"\ty"},  // quoted spaces stay
        {"x \"      \"      y", 8, false, "x \"\t \"\ty"},     // the plain variant ignores quotes
        {"\"ab\n        x", 8, true, "\"ab\n\tx"},            // a newline ends an open quote
        {"   ", 4, false, "   "},
        {"    ", 4, false, "\t"},
        {"a          b", 0, false, "a          b"},  // no spacing, no stops (and no endless loop)
    };
    for (const entab_case& c : cases) {
        std::string text = c.text;
        frame::entab_line(text, c.spacing, c.quote_aware);
        EXPECT_EQ(visible(text), visible(c.expected)) << c.text << " spacing " << c.spacing;
    }
}

TEST(EntabLine, StopsAtTheFirstZeroByte)
{
    std::string text("ab      c\0      d", 17);
    frame::entab_line(text, 8, false);
    EXPECT_EQ(visible(text), visible("ab\tc"));
}

// A variant that differs only in the writer, for driving put_line.
frame::tool_variant variant_with(frame::line_writer writer)
{
    return frame::tool_variant{.initial_tab_spacing = 8,
                               .writer = writer,
                               .writes_checked = true,
                               .error_prefix = frame::error_prefix,
                               .messages = frame::base_messages};
}

struct writer_run {
    std::istringstream in;
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
};

TEST(PutLine, WritersDifferInLineEndAndCompression)
{
    struct writer_case {
        frame::line_writer writer;
        int16_t spacing;
        const char* expected;
    } cases[] = {
        {frame::line_writer::quote_aware, 8, "\"a      \"\tb\n"},
        {frame::line_writer::plain, 8, "\"a\t\"\tb\n"},
        {frame::line_writer::plain, 0, "\"a      \"       b\n"},
        {frame::line_writer::raw, 8, "\"a      \"       b"},
    };
    for (const writer_case& c : cases) {
        frame::tool_variant v = variant_with(c.writer);
        writer_run r;
        frame::tool_context ctx(v, r.io);
        ctx.tab_spacing = c.spacing;
        std::string text = "\"a      \"       b";
        frame::put_line(ctx, text);
        frame::close_output(ctx);  // the line waits in the report buffer until then
        EXPECT_EQ(visible(r.out.str()), visible(c.expected));
    }
}

TEST(PutLine, PagedWriterCallsThePageHeadingWhenAPageIsFull)
{
    frame::tool_variant v = variant_with(frame::line_writer::paged);
    writer_run r;
    frame::tool_context ctx(v, r.io);
    // Headings are written as given: neither compressed nor counted.
    frame::start_pages(ctx, [](int page) { return "H        " + std::to_string(page); }, 3);
    for (int i = 0; i < 7; ++i)
        frame::put_line(ctx, std::to_string(i));
    frame::close_output(ctx);
    EXPECT_EQ(visible(r.out.str()),
              visible("H        1\n\n0\n1\n2\n\f\nH        2\n\n\n3\n4\n5\n\f\nH        3\n\n\n6\n"));
}

}  // namespace
