// A program's options as a table of records, and the one reader that walks
// the option words of the command line (and the lines of a command file)
// through it: the letters that select a record, the reader of its value,
// its once rule and the sources it is allowed from.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tool_context.h"

namespace frame {

enum class option_source : uint8_t { command_line, command_file };

// Where a record is allowed from: a set of option_source bits.
enum option_sources : uint8_t {
    from_command_line = 1,
    from_command_file = 2,
    from_both = from_command_line | from_command_file,
};

// How an option's value text is read.
enum class value_reader : uint8_t {
    none,     // nothing is converted; the handler still sees the text
    hex,      // "%5lX" into an unsigned 32-bit variable preset to all ones
    digit,    // "%1i" into a signed 16-bit variable preset to -1
    decimal,  // "%lu", of which a 32-bit variable keeps the low 32 bits
    name,     // the text as it stands
};

// When a second word for a record's once-flag is refused, or passed over.
// A source's flag is set before the value is read, so a word that sets
// nothing still counts as given.
enum class once_rule : uint8_t {
    // A repeat within one source is refused; in the command file an option
    // that the command line gave is passed over.
    once,
    // A repeat within one source is refused and shown one lower than other
    // refusals; a command-file word is applied even when the command line
    // gave the option.
    once_within_source_shown_one_lower,
    // Never a repeat; in the command file passed over when the command line
    // gave the option.
    command_line_first,
    // No flag: every word is applied.
    repeatable,
};

class option_table;

// What a record's handler is given: the word's value as its reader read it.
struct option_value {
    option_source from = option_source::command_line;
    char letter = '\0';     // the first selecting letter
    std::string_view text;  // the rest of the word after the selecting letters
    bool given = false;     // hex, decimal: a value was read; digit: a digit was
    uint32_t number = 0;    // hex, decimal
    int16_t digit = -1;     // digit: 0 to 9, or -1 when none was read

    // The word's index and its table, for a handler that refuses the value.
    uint64_t index = 0;
    const option_table* table = nullptr;
    [[noreturn]] void refuse() const;
};

// Reads `text` as `reader` does; `text` ends at its first zero byte, as the
// C conversions read it.
option_value read_value(value_reader reader, const char* text);

struct option_record {
    // The selecting letter, or a pair of letters ("HP") that selects only
    // when the word holds both; a pair is chosen before a single letter.
    const char* letters = "";
    // Chosen only when a decimal digit follows the letter (the digit begins
    // the value); such a record comes before one of the same letter without.
    bool digit_follows = false;
    value_reader reader = value_reader::none;
    // The once-flag; records with the same flag exclude each other.  Zero:
    // the record's first letter.
    unsigned char flag = 0;
    once_rule once = once_rule::once;
    uint8_t sources = from_command_line;
    // What the option sets; empty for an option accepted and ignored.
    std::function<void(const option_value&)> apply = {};
};

// Reads option words through one program's table.  The variant of the run
// gives the prefixes, the scan order, the numbering and the treatment of
// words without a prefix; the table gives everything about each option.
class option_table {
public:
    option_table(tool_context& ctx, std::vector<option_record> records);

    // Reads the command line's option words in the variant's order.
    void read_command_line(const tool_args& args);

    // Applies one command-file line, the `count`th option line (counted from
    // 1); its prefix may be left out ("D" is "-D").
    void read_command_file_line(std::string line, uint64_t count);

    // Ends the run for an invalid word: code 4 on the command line, code 5
    // in the command file, showing `index` (the word's index in the command
    // line, or the command-file line's count) as the variant numbers it.
    [[noreturn]] void refuse(option_source from, uint64_t index, int less = 0) const;

    // The number shown for `index`: the index plus the variant's offset,
    // at most the largest 16-bit number.
    int shown_number(uint64_t index) const;

private:
    // Applies one upper-cased word from its selecting letter on.
    void apply(option_source from, const std::string& word, size_t letter_at, uint64_t index);
    const option_record* find(option_source from, const std::string& word, size_t letter_at) const;
    // The once rule: false when the word is passed over.
    bool take(const option_record& record, option_source from, uint64_t index);

    tool_context& ctx_;
    std::vector<option_record> records_;
    std::bitset<256> seen_[2];  // one set of flags per source
};

}  // namespace frame
