// Report files: appending adds to what is there, found whatever its case,
// and creates the file when there is none; a new file never replaces one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "frame/line_writer.h"
#include "frame/quit_messages.h"
#include "frame/report_output.h"
#include "frame/run_tool.h"
#include "frame/tool_context.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/file_bytes.h"

namespace {

const frame::tool_variant variant{.writer = frame::line_writer::plain,
                                  .error_prefix = frame::short_error_prefix,
                                  .messages = frame::base_messages};

std::string contents(const std::string& path)
{
    return test_support::read_file(path);
}

// Opens OUT/LIST.DAT with `open`, writes one line, and gives the exit status.
int write_line(void (*open)(frame::tool_context&, const std::string&), std::string& err)
{
    // The opening function is a parameter so that appending and creating run through the same
    // steps. If it quits, put_line is never reached and the status is 1. Nothing is closed here:
    // the tests read the file once run_tool has returned and expect the line in it.
    std::istringstream in;
    std::ostringstream out, errors;
    frame::tool_streams io{in, out, errors, nullptr};
    int status = frame::run_tool(variant, {"tool", "x"}, io, [&](frame::tool_context& ctx) {
        open(ctx, "OUT/LIST.DAT");
        std::string line = "DB 1";
        frame::put_line(ctx, line);
    });
    err = errors.str();
    return status;
}

TEST(OutputFiles, AppendingAddsToTheFileFoundIgnoringCase)
{
    test_support::scratch_dir dir(true);
    // The directory and the file both differ in case from OUT/LIST.DAT, so both parts of the path
    // have to be matched.
    dir.write("out/list.dat", "kept\n");
    std::string err;
    EXPECT_EQ(write_line(frame::open_append_file, err), 0);
    EXPECT_EQ(contents("out/list.dat"), "kept\nDB 1\n");
    // Needs a file system that tells case apart; elsewhere this name would find list.dat itself.
    EXPECT_FALSE(std::filesystem::exists("out/LIST.DAT"));
}

TEST(OutputFiles, AppendingCreatesAMissingFile)
{
    test_support::scratch_dir dir(true);
    // Another file makes the directory exist without a report in it. The new report goes into the
    // directory as found, Out, and keeps its own name as given.
    dir.write("Out/other", "");
    std::string err;
    EXPECT_EQ(write_line(frame::open_append_file, err), 0);
    EXPECT_EQ(contents("Out/LIST.DAT"), "DB 1\n");
}

TEST(OutputFiles, ANewFileNeverReplacesOne)
{
    test_support::scratch_dir dir(true);
    dir.write("out/List.Dat", "kept\n");
    std::string err;
    EXPECT_EQ(write_line(frame::open_output_file, err), 1);
    // The message shows the path as it was asked for, not the spelling found on disk.
    EXPECT_EQ(err, "\nVX486 Disassembler Utilities\n\nERROR: Output file already exists: OUT/LIST.DAT\n");
    EXPECT_EQ(contents("out/List.Dat"), "kept\n");
}

}  // namespace
