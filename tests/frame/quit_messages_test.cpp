// Every numbered message of the four report tools: prefix, text,
// punctuation, stream and exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "comp_messages.h"
#include "data_messages.h"
#include "frame/quit.h"
#include "frame/tool_context.h"
#include "hdr_messages.h"
#include "xref_messages.h"

namespace {

// One row of the table below. Both texts are compared whole, so an empty string demands that the
// stream stays untouched.
struct quit_case {
    const char* tool;
    int16_t code;
    const char* out;
    const char* err;
    int status;
};

// A name that matches none of the three gets the vx4hdr table, so "base" has to be dealt with
// before calling this.
const frame::quit_messages& messages_of(const std::string& tool)
{
    if (tool == "vx4data")
        return vx4data::data_messages;
    if (tool == "vx4comp")
        return vx4comp::comp_messages;
    if (tool == "vx4xref")
        return vx4xref::xref_messages;
    return vx4hdr::hdr_messages;
}

// Runs quit for `code` with what its message shows: the input IN.EXE, the
// output OUT.TXT (or nothing, on the console), the name LONG, or the
// number 7.
struct quit_result {
    std::string out, err;
    int status;
};

// The flag sets the report target and the shown output name together, so a console run has an
// empty name wherever a message would name the output.
quit_result quit_with(const std::string& tool, int16_t code, bool to_file)
{
    // The short prefix starts with one line feed, the other with two, which is why the expected
    // error texts of vx4data differ from the rest.
    const char* prefix = tool == "vx4data" ? frame::short_error_prefix : frame::error_prefix;
    frame::tool_variant v{.initial_tab_spacing = 8,
                          .writer = frame::line_writer::plain,
                          .writes_checked = true,
                          .error_prefix = prefix,
                          .messages = messages_of(tool)};
    std::istringstream in;
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
    frame::tool_context ctx(v, io);
    if (to_file)
        ctx.target = frame::report_target::file;
    const char* output = to_file ? "OUT.TXT" : "";
    // Stays -1, which no row expects, unless quit throws.
    int status = -1;
    try {
        // No case has a break because quit leaves by throwing quit_signal. Codes 0 and 3 also take
        // the default and are handed the 7, but it never shows, as their messages have no place
        // for it.
        switch (code) {
        case frame::no_input:
        case frame::not_exe:
            frame::quit(ctx, code, "IN.EXE");
        case frame::no_output:
        case frame::output_exists:
        case frame::write_failed:
            frame::quit(ctx, code, output);
        case frame::name_too_long:
            frame::quit(ctx, code, "LONG");
        default:
            frame::quit(ctx, code, 7);
        }
    } catch (const frame::quit_signal& q) {
        status = q.status;
    }
    // The texts are taken while ctx still exists, so they hold what was written up to the throw
    // and nothing that its destruction might add.
    return {out.str(), err.str(), status};
}

TEST(Quit, MessagesOfEveryTool)
{
    // Code 1 comes without the prefix in every tool. vx4data splits codes 2 to 4 over both
    // streams: for code 2 the error stream gets only "\nERROR: " and standard output gets "Can't
    // open output file: OUT.TXT." with its full stop.
    const quit_case cases[] = {
        {"vx4data", 1, "Can't open input file: IN.EXE.\n", "", 1},
        {"vx4data", 2, "Can't open output file: OUT.TXT.\n", "\nERROR: ", 1},
        {"vx4data", 3, "Not enough memory available.\n", "\nERROR: ", 1},
        {"vx4data", 4, "Invalid command line argument: 7.\n", "\nERROR: ", 1},
        {"vx4data", 5, "", "\nERROR: Invalid command file line: 7\n", 1},
        {"vx4data", 6, "", "\nERROR: Output file already exists: OUT.TXT\n", 1},
        {"vx4data", 8, "", "\nERROR: Writing to: OUT.TXT\n", 1},
        {"vx4comp", 0, "", "Program terminated normally\n", 0},
        {"vx4comp", 1, "", "Can't open input file: IN.EXE\n", 1},
        {"vx4comp", 2, "", "\n\nERROR: Can't open output file: OUT.TXT\n", 1},
        {"vx4comp", 3, "", "\n\nERROR: Not enough memory available\n", 1},
        {"vx4comp", 4, "", "\n\nERROR: Invalid command line argument: 7\n", 1},
        {"vx4comp", 6, "", "\n\nERROR: Output file already exists: OUT.TXT\n", 1},
        {"vx4comp", 8, "", "\n\nERROR: Writing to: OUT.TXT\n", 1},
        {"vx4xref", 1, "", "Can't open input file: IN.EXE\n", 1},
        {"vx4xref", 2, "", "\n\nERROR: Can't open output file: OUT.TXT\n", 1},
        {"vx4xref", 3, "", "\n\nERROR: Not enough memory available\n", 1},
        {"vx4xref", 4, "", "\n\nERROR: Invalid command line argument: 7\n", 1},
        {"vx4xref", 6, "", "\n\nERROR: Output file already exists: OUT.TXT\n", 1},
        {"vx4xref", 8, "", "\n\nERROR: Writing to: OUT.TXT\n", 1},
        {"vx4hdr", 1, "", "Can't open input file: IN.EXE\n", 1},
        {"vx4hdr", 2, "", "\n\nERROR: Can't open output file: OUT.TXT\n", 1},
        {"vx4hdr", 3, "", "\n\nERROR: Not enough memory available\n", 1},
        {"vx4hdr", 4, "", "\n\nERROR: Invalid command line argument: 7\n", 1},
        {"vx4hdr", 6, "", "\n\nERROR: Output file already exists: OUT.TXT\n", 1},
        {"vx4hdr", 7, "", "\n\nERROR: File: IN.EXE - not .EXE\n", 1},
        {"vx4hdr", 9, "", "\n\nERROR: Name too long (4095 characters at most): LONG\n", 1},
    };
    for (const quit_case& c : cases) {
        quit_result r = quit_with(c.tool, c.code, true);
        EXPECT_EQ(r.out, c.out) << c.tool << " code " << c.code;
        EXPECT_EQ(r.err, c.err) << c.tool << " code " << c.code;
        EXPECT_EQ(r.status, c.status) << c.tool << " code " << c.code;
    }
}

TEST(Quit, NormalEndIsSilentOnTheConsoleAndWritingToShowsNoName)
{
    // The same code writes "Program terminated normally" in the table above, where the report goes
    // to a file.
    quit_result end = quit_with("vx4comp", 0, false);
    EXPECT_EQ(end.err, "");
    EXPECT_EQ(end.status, 0);
    quit_result lost = quit_with("vx4data", 8, false);
    EXPECT_EQ(lost.err, "\nERROR: Writing to: \n");
}

TEST(Quit, CodesAToolNeverRaisesWriteOnlyThePrefix)
{
    // No tool raises these; the run still ends with status 1.
    quit_result r = quit_with("vx4xref", 7, true);
    // Code 7 is given IN.EXE as for vx4hdr, but without a text in this tool's table the name has
    // nowhere to appear.
    EXPECT_EQ(r.err, "\n\nERROR: ");
    EXPECT_EQ(r.status, 1);
}

// quit fills in a message itself, knowing "%s", "%d" and "%%" only: every
// message holds those alone, and the kind its code shows.
TEST(Quit, EveryMessageHoldsOnlyTheConversionItsCodeShows)
{
    // The base table is picked by its own test, since messages_of would answer "base" with the
    // vx4hdr table.
    for (const char* tool : {"base", "vx4data", "vx4comp", "vx4xref", "vx4hdr"}) {
        const frame::quit_messages& table =
            std::string(tool) == "base" ? frame::base_messages : messages_of(tool);
        for (size_t code = 0; code < table.size(); ++code) {
            // The index is the message code itself; a null format marks a code without a message.
            const char* text = table[code].format;
            if (!text)
                continue;
            const bool shows_number = code == frame::bad_argument || code == frame::bad_command_file_line;
            for (const char* p = text; *p != '\0'; ++p) {
                if (*p != '%')
                    continue;
                // Stepping onto the second character uses up the pair, so in "100%% of %s" the
                // second percent sign is not taken for the start of another conversion.
                ++p;
                const bool known = *p == '%' || *p == (shows_number ? 'd' : 's');
                EXPECT_TRUE(known) << tool << " code " << code << ": " << text;
                // A percent sign at the very end has already failed the check; without leaving
                // here, the loop's own step would move past the terminator.
                if (*p == '\0')
                    break;
            }
        }
    }
}

TEST(Quit, APercentSignAndAZeroByteInAMessageReadAsPrintfWouldShowThem)
{
    const frame::quit_messages table =
        frame::with_messages(frame::base_messages, {{frame::no_input, frame::to_stderr("100%% of %s\n")},
                                                    {frame::bad_argument, frame::to_stderr("%d%%\n")}});
    frame::tool_variant v{.error_prefix = frame::error_prefix, .messages = table};
    // The argument's type picks the message: an int raises bad_argument, a string view no_input.
    // Streams and context are new for each call, so the two texts cannot mix.
    auto message = [&](auto shown) {
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        frame::tool_context ctx(v, io);
        try {
            frame::quit(ctx, std::is_same_v<decltype(shown), int> ? frame::bad_argument : frame::no_input, shown);
        } catch (const frame::quit_signal&) {
        }
        return err.str();
    };
    using namespace std::string_view_literals;
    // The sv literal keeps all seven characters, the zero byte and the B included. The name must
    // end at the zero, yet the line feed that follows it in the format must still be written.
    EXPECT_EQ(message("A.EXE\0B"sv), "100% of A.EXE\n");
    // The lowest 16-bit value has no positive counterpart in 16 bits, so it tests the sign
    // handling at its edge. The "%%" straight after the number must give one percent sign.
    EXPECT_EQ(message(-32768), "\n\nERROR: -32768%\n");
}

}  // namespace
