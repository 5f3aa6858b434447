// The line writers: line ends, compression by the writer kind, pages, and
// batches of lines.
#include <gtest/gtest.h>

#include <sstream>

#include "frame/line_writer.h"
#include "frame/quit_messages.h"
#include "frame/report_output.h"
#include "frame/tool_context.h"
#include "tests/support/run_program.h"

using test_support::visible;

namespace {

// A variant that differs only in the writer, for driving put_line.
frame::tool_variant variant_with(frame::line_writer writer)
{
    // Spacing starts at 8 whatever the writer; a test that needs another value sets
    // ctx.tab_spacing once the context exists.
    return frame::tool_variant{.initial_tab_spacing = 8,
                               .writer = writer,
                               .writes_checked = true,
                               .error_prefix = frame::error_prefix,
                               .messages = frame::base_messages};
}

// Members are initialised in the order they are declared, and io is built from the three streams,
// so it has to stay last.
struct writer_run {
    std::istringstream in;
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
};

// Both runs of spaces in the text end on a stop: the quote and the a fill columns 1 and 2, six
// spaces reach 8, the closing quote is 9 and seven spaces reach 16. The plain rules turn both into
// tabs, the quote-aware rules only the one outside the quotes, and spacing 0 neither. The raw
// writer ignores its spacing of 8 and adds no newline.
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

TEST(PutLine, ABuiltLineGoesAsBuiltByTheReportsRules)
{
    for (frame::line_writer writer : {frame::line_writer::quote_aware, frame::line_writer::raw}) {
        frame::tool_variant v = variant_with(writer);
        writer_run r;
        frame::tool_context ctx(v, r.io);
        // The builder compresses while the line is built, so the rules must come from the same
        // context that put_line gets. The quoted text starts at column 17 and its six spaces end
        // at 24, a stop, so only quote awareness keeps them.
        frame::line_text line;
        // "%-8s%-8s%s"
        frame::put_line(ctx, line.start(frame::report_rules(ctx)).text("L1").pad_to(8).text("DB").pad_to(16)
                                 .text("\"a      b\""));
        frame::close_output(ctx);
        EXPECT_EQ(visible(r.out.str()), visible(writer == frame::line_writer::raw
                                                    ? "L1      DB      \"a      b\""
                                                    : "L1\tDB\t\"a      b\"\n"));
    }
}

// Three lines fill a page, so seven lines give pages of 3, 3 and 1. The first heading is followed
// by one blank line; a later page starts with a form feed on a line of its own and has two blank
// lines after its heading.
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

// A batch writes what its lines would write one by one, the paged
// writer's page breaks included.
TEST(PutLines, ABatchWritesAsItsLinesWould)
{
    for (frame::line_writer writer : {frame::line_writer::plain, frame::line_writer::paged}) {
        std::string one_by_one, batched;
        for (bool batch : {false, true}) {
            frame::tool_variant v = variant_with(writer);
            writer_run r;
            frame::tool_context ctx(v, r.io);
            if (writer == frame::line_writer::paged)
                frame::start_pages(ctx, [](int page) { return "H " + std::to_string(page); }, 3);
            // Stays empty in the one-by-one pass, so put_lines is also called with an empty batch
            // there and must add nothing. In the batch each line carries its own newline, and the
            // page breaks fall inside the one string.
            std::string lines;
            for (int i = 0; i < 7; ++i) {
                if (batch)
                    lines += std::to_string(i) + "\n";
                else
                    frame::put_line(ctx, std::to_string(i));
            }
            frame::put_lines(ctx, lines);
            frame::close_output(ctx);
            (batch ? batched : one_by_one) = r.out.str();
        }
        EXPECT_EQ(visible(batched), visible(one_by_one));
    }
}

}  // namespace
