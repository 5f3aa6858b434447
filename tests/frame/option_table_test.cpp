// The option table: the value readers, the choice of a record, the once
// rules of the two sources, and the variant's scan order and numbering.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/option_table.h"
#include "frame/quit_messages.h"
#include "frame/run_tool.h"
#include "tests/support/named_case.h"

namespace {

// The limit of five counts every character taken, a 0x prefix included: "0x12345" is cut to
// "0x123" and reads 0x123. Reading stops at the first character that is no hex digit, so "1Z"
// gives 1. A minus sign wraps to 32 bits, and the all-ones result stands for nothing read: "-1" is
// not given, while "-2" is given as 0xFFFFFFFE.
TEST(OptionTable, HexReadsAtMostFiveCharacters)
{
    struct hex_case {
        const char* text;
        bool given;
        uint32_t value;
    } cases[] = {
        {"100", true, 0x100},     {"fffff", true, 0xFFFFF}, {"123456", true, 0x12345},
        {"  1F", true, 0x1F},     {"0x1F", true, 0x1F},     {"0x12345", true, 0x123},
        {"", false, 0},           {"G", false, 0},          {"-1", false, 0},
        {"-2", true, 0xFFFFFFFE}, {"1Z", true, 1},
    };
    for (const hex_case& c : cases) {
        const frame::option_value v = frame::read_value(frame::value_reader::hex, c.text);
        EXPECT_EQ(v.given, c.given) << c.text;
        // The number is compared only when a value was read; this test promises nothing about it
        // otherwise.
        if (c.given) {
            EXPECT_EQ(v.number, c.value) << c.text;
        }
    }
}

// Leading spaces are passed over before the one character is taken, so " 5" gives 5 and "12" gives
// 1. A digit of -1 marks that none was found, and given must agree with it; 0 is a real value.
TEST(OptionTable, DigitReadsOneCharacter)
{
    struct digit_case {
        const char* text;
        int16_t value;
    } cases[] = {{"4", 4}, {"12", 1}, {"0", 0}, {"", -1}, {"X", -1}, {"-", -1}, {" 5", 5}};
    for (const digit_case& c : cases) {
        const frame::option_value v = frame::read_value(frame::value_reader::digit, c.text);
        EXPECT_EQ(v.digit, c.value) << c.text;
        EXPECT_EQ(v.given, c.value >= 0) << c.text;
    }
}

// 4294967297 is 2^32 + 1, so its low 32 bits are 1. Unlike the hex test, this one also requires
// the number to be 0 when nothing was read.
TEST(OptionTable, DecimalKeepsTheLow32Bits)
{
    struct decimal_case {
        const char* text;
        bool given;
        uint32_t value;
    } cases[] = {{"10", true, 10}, {" 7x", true, 7}, {"4294967297", true, 1}, {"", false, 0}, {"X", false, 0}};
    for (const decimal_case& c : cases) {
        const frame::option_value v = frame::read_value(frame::value_reader::decimal, c.text);
        EXPECT_EQ(v.given, c.given) << c.text;
        EXPECT_EQ(v.number, c.value) << c.text;
    }
}

// Only the command-file message is replaced, so its wording tells a refusal in the file from one
// on the command line, whose text comes from the base messages.
constexpr frame::quit_messages messages = frame::with_messages(
    frame::base_messages, {{frame::bad_command_file_line, frame::to_stderr("Invalid command file line: %d\n")}});

// Forward from word 2, words without a prefix passed over, shown one higher
// and at most 12 characters long: the shape of a program with a command file.
const frame::tool_variant forward_variant{
    .option_prefixes = "-/\\",
    .first_option_word = 2,
    .option_scan = frame::scan_order::first_to_last,
    .bare_words_refused = false,
    .option_number_offset = 1,
    .option_word_capacity = 12,
    .error_prefix = "!",
    .messages = messages,
};

// Backward from the last word to word 3, which is shown as 1; a word
// without a prefix is refused.
const frame::tool_variant backward_variant{
    .option_prefixes = "-/",
    .first_option_word = 3,
    .option_scan = frame::scan_order::last_to_first,
    .bare_words_refused = true,
    .option_number_offset = -2,
    .error_prefix = "!",
    .messages = messages,
};

struct outcome {
    std::string applied;  // each handler's call, in order
    std::string error;    // the quit message, if any
};

// Reads `args` and then the command-file lines through a table of every
// kind of record; each handler notes its letter, value and source.
outcome read(const frame::tool_variant& variant, const frame::tool_args& args,
             const std::vector<std::string>& file_lines = {})
{
    using frame::from_both;
    using frame::once_rule;
    using frame::option_value;
    using frame::value_reader;
    // Declared outside the callback so that the calls made before a refusal can still be compared
    // after run_tool returns.
    std::string applied;
    auto note = [&](const option_value& v) {
        applied += v.from == frame::option_source::command_line ? "" : "f";
        applied += v.letter;
        // A digit of 0 or more is shown in preference to the number. So "-a2" notes "A=2", "-b1f"
        // notes "B=31" in decimal, "-ax.lst" notes the upper-cased name as "A'X.LST'", and "-B"
        // with no value notes just "B".
        if (v.given)
            applied += "=" + std::to_string(v.digit >= 0 ? v.digit : static_cast<int64_t>(v.number));
        else if (!v.text.empty())
            applied += "'" + std::string(v.text) + "'";
        applied += ' ';
    };
    std::istringstream in;
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
    frame::run_tool(variant, args, io, [&](frame::tool_context& ctx) {
        frame::option_table table(ctx, {
            {.letters = "A", .digit_follows = true, .reader = value_reader::digit, .sources = from_both, .apply = note},
            {.letters = "A", .reader = value_reader::name, .once = once_rule::repeatable, .sources = from_both,
             .apply = note},
            {.letters = "B", .reader = value_reader::hex, .sources = from_both, .apply = note},
            {.letters = "BS", .reader = value_reader::hex, .flag = 'b',
             .once = once_rule::once_within_source_shown_one_lower, .sources = from_both, .apply = note},
            {.letters = "HP", .reader = value_reader::hex, .sources = from_both, .apply = note},
            {.letters = "I", .reader = value_reader::name, .once = once_rule::command_line_first,
             .sources = frame::from_command_line, .apply = note},
            {.letters = "I", .reader = value_reader::name, .once = once_rule::command_line_first,
             .sources = frame::from_command_file,
             .apply = [&](const option_value& v) {
                 // Refusing comes before noting, so a refused line leaves no trace in applied.
                 if (v.text.empty())
                     v.refuse();
                 note(v);
             }},
            {.letters = "N", .reader = value_reader::decimal, .sources = from_both, .apply = note},
            {.letters = "O", .reader = value_reader::name, .sources = from_both, .apply = note},
            {.letters = "P", .flag = 'O', .sources = from_both, .apply = note},
            {.letters = "W", .reader = value_reader::hex, .once = once_rule::repeatable, .sources = from_both,
             .apply = note},
            {.letters = "Z", .once = once_rule::repeatable, .sources = from_both},  // accepted, ignored
        });
        // The command line has to be read first: the flags it sets decide which command-file lines
        // are passed over.
        table.read_command_line(args);
        uint64_t count = 0;
        for (const std::string& line : file_lines)
            table.read_command_file_line(line, ++count);
    });
    const std::string errors = err.str();
    // Both variants use "!" as the error prefix, so what follows the last one is the bare message
    // without anything printed before it. A message that itself held a "!" would be cut short
    // here.
    const size_t at = errors.rfind('!');
    return {applied, at == std::string::npos ? "" : errors.substr(at + 1)};
}

// The name lives in the base class, which is why each row begins with a braced name of its own.
struct table_case : test_support::named_case {
    const frame::tool_variant* variant;
    frame::tool_args args;
    std::vector<std::string> file_lines;
    const char* applied;
    const char* error;
};

// The forward variant adds 1 to a word's index, so 3 is args[2], the first option word, and 4 is
// args[3].
const char* const refused_3 = "Invalid command line argument: 3\n";
const char* const refused_4 = "Invalid command line argument: 4\n";

const table_case cases[] = {
    {{"records_chosen_and_values_read"}, &forward_variant,
     {"t", "in", "-a2", "-ax.lst", "-b1f", "-bs20", "/hp100", "\\n12", "-w5", "-w5"}, {},
     "A=2 A'X.LST' B=31 B=32 H=256 N=12 W=5 W=5 ", ""},
    {{"bare_words_passed_over"}, &forward_variant, {"t", "in", "word", "-B1"}, {}, "B=1 ", ""},
    {{"values_that_read_nothing_still_count"}, &forward_variant, {"t", "in", "-B", "-BG", "-N"}, {}, "B ", refused_4},
    {{"accepted_and_ignored"}, &forward_variant, {"t", "in", "-Z1", "-Z"}, {}, "", ""},
    {{"unknown_letter"}, &forward_variant, {"t", "in", "-Q"}, {}, "", refused_3},
    {{"pair_without_its_second_letter"}, &forward_variant, {"t", "in", "-H100"}, {}, "", refused_3},
    {{"prefix_alone"}, &forward_variant, {"t", "in", "-"}, {}, "", refused_3},
    {{"word_too_long"}, &forward_variant, {"t", "in", "-O1234567890A"}, {}, "", refused_3},
    {{"word_at_the_limit"}, &forward_variant, {"t", "in", "-O1234567890"}, {}, "O'1234567890' ", ""},
    {{"shared_flag"}, &forward_variant, {"t", "in", "-O", "-P"}, {}, "O ", refused_4},
    {{"repeat_shown_one_lower"}, &forward_variant, {"t", "in", "-BS1", "-BS2"}, {}, "B=1 ", refused_3},
    {{"command_line_first_never_repeats"}, &forward_variant, {"t", "in", "-I", "-IX"}, {}, "I I'X' ", ""},
    // The command file: its own flags, the command line first.
    {{"file_prefix_optional"}, &forward_variant, {"t", "in"}, {"b1", "-w2", "\\a3"}, "fB=1 fW=2 fA=3 ", ""},
    {{"file_repeat"}, &forward_variant, {"t", "in"}, {"B1", "B2"}, "fB=1 ", "Invalid command file line: 3\n"},
    {{"file_passes_over_command_line_options"}, &forward_variant, {"t", "in", "-B1", "-P"}, {"B2", "B3", "O", "P"},
     "B=1 P ", ""},
    {{"file_applies_within_source_options"}, &forward_variant, {"t", "in", "-BS1"}, {"BS2"}, "B=1 fB=2 ", ""},
    {{"file_repeat_shown_one_lower"}, &forward_variant, {"t", "in"}, {"BS1", "BS2"}, "fB=1 ",
     "Invalid command file line: 2\n"},
    {{"file_record_of_its_own"}, &forward_variant, {"t", "in"}, {"IX", "I"}, "fI'X' ",
     "Invalid command file line: 3\n"},
    {{"file_passes_over_command_line_first"}, &forward_variant, {"t", "in", "-IA"}, {"I"}, "I'A' ", ""},
    {{"file_unknown_letter"}, &forward_variant, {"t", "in"}, {"  -B1"}, "", "Invalid command file line: 2\n"},
    // Backwards: the rightmost word first, the third word shown as 1.
    {{"backward_order"}, &backward_variant, {"t", "a", "b", "-B1", "-N2"}, {}, "N=2 B=1 ", ""},
    {{"backward_repeat_shows_the_earlier"}, &backward_variant, {"t", "a", "b", "-N1", "-B1", "-N2"}, {},
     "N=2 B=1 ", "Invalid command line argument: 1\n"},
    {{"backward_bare_word_refused"}, &backward_variant, {"t", "a", "b", "c", "-B1"}, {}, "B=1 ",
     "Invalid command line argument: 1\n"},
    {{"backward_no_option_words"}, &backward_variant, {"t", "a"}, {}, "", ""},
};

using OptionTableCases = test_support::case_table<table_case>;

// Both halves are checked in each case, so a refusal must also leave exactly the options read
// before it applied.
TEST_P(OptionTableCases, AppliesAndRefuses)
{
    const table_case& c = GetParam();
    const outcome o = read(*c.variant, c.args, c.file_lines);
    EXPECT_EQ(o.applied, c.applied);
    EXPECT_EQ(o.error, c.error);
}

// Googletest needs the names from the generator to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(All, OptionTableCases, testing::ValuesIn(cases), test_support::case_name);

// The number shown stops at the largest 16-bit number, the variant's
// offset taken first; one lower is one lower than that.
TEST(OptionTable, ShownNumbersStopAt32767)
{
    // W is repeatable, so the filler words are accepted however many there are, and only the words
    // set below can be refused. The last index, 39999, would show as 40000.
    frame::tool_args args(40000, "-W1");
    args[0] = "t";
    args[1] = "in";
    args.back() = "-Q";
    EXPECT_EQ(read(forward_variant, args).error, "Invalid command line argument: 32767\n");
    // The limit is applied before the one is taken off: 40000 becomes 32767 and then 32766.
    // Subtracting first would give 39999 and so 32767.
    args[39998] = "-BS1";
    args[39999] = "-BS2";
    EXPECT_EQ(read(forward_variant, args).error, "Invalid command line argument: 32766\n");
    // Read backwards, the last "-N" is accepted and the one in args[3] is the repeat, shown as 3 -
    // 2 = 1 however long the line is.
    args[3] = "-N";
    args[39999] = "-N";
    EXPECT_EQ(read(backward_variant, args).error, "Invalid command line argument: 1\n");
    // Now the first word read is refused, and 39999 - 2 = 39997 is still over the limit. Limiting
    // before the offset would show 32765.
    args[39999] = "-Q";
    EXPECT_EQ(read(backward_variant, args).error, "Invalid command line argument: 32767\n");

    std::vector<std::string> lines(40000, "W1");
    lines.back() = "Q";
    EXPECT_EQ(read(forward_variant, {"t", "in"}, lines).error, "Invalid command file line: 32767\n");
}

}  // namespace
