// The option table's reader.  The value readers are built on sscanf so that
// they accept exactly what the conversions "%5lX", "%1i" and "%lu" accept.
#include "option_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "ascii.h"
#include "quit.h"

namespace frame {

namespace {

// A hexadecimal value; all ones read counts as no value.
void read_hex(const char* text, option_value& value)
{
    unsigned long read = 0xFFFFFFFFul;
    if (std::sscanf(text, "%5lX", &read) != 1)
        return;
    const uint32_t cut = static_cast<uint32_t>(read);  // the variable is 32 bits wide
    if (cut == 0xFFFFFFFFu)
        return;
    value.given = true;
    value.number = cut;
}

void read_digit(const char* text, option_value& value)
{
    int digit = -1;
    if (std::sscanf(text, "%1i", &digit) != 1)
        return;
    value.given = true;
    value.digit = static_cast<int16_t>(digit);
}

void read_decimal(const char* text, option_value& value)
{
    unsigned long read = 0;
    if (std::sscanf(text, "%lu", &read) != 1)
        return;
    value.given = true;
    value.number = static_cast<uint32_t>(read);
}

bool is_prefix(const tool_variant& variant, char c)
{
    return c != '\0' && std::strchr(variant.option_prefixes, c) != nullptr;
}

size_t source_bit(option_source from) { return from == option_source::command_line ? 0 : 1; }

}  // namespace

option_value read_value(value_reader reader, const char* text)
{
    option_value value;
    value.text = text;
    switch (reader) {
    case value_reader::hex:
        read_hex(text, value);
        break;
    case value_reader::digit:
        read_digit(text, value);
        break;
    case value_reader::decimal:
        read_decimal(text, value);
        break;
    case value_reader::none:
    case value_reader::name:
        break;
    }
    return value;
}

void option_value::refuse() const { table->refuse(from, index); }

option_table::option_table(tool_context& ctx, std::vector<option_record> records)
    : ctx_(ctx), records_(std::move(records))
{
}

void option_table::read_command_line(const tool_args& args)
{
    const tool_variant& variant = ctx_.variant;
    const size_t first = static_cast<size_t>(variant.first_option_word);
    const size_t count = args.size() > first ? args.size() - first : 0;
    for (size_t n = 0; n < count; ++n) {
        const size_t index = variant.option_scan == scan_order::first_to_last ? first + n : args.size() - 1 - n;
        std::string word = args[index];
        if (word.empty() || !is_prefix(variant, word[0])) {
            if (variant.bare_words_refused)
                refuse(option_source::command_line, index);
            continue;
        }
        if (variant.option_word_capacity != 0 && word.size() > variant.option_word_capacity)
            refuse(option_source::command_line, index);
        upper_case(word);
        apply(option_source::command_line, word, 1, index);
    }
}

void option_table::read_command_file_line(std::string line, uint64_t count)
{
    upper_case(line);
    apply(option_source::command_file, line, !line.empty() && is_prefix(ctx_.variant, line[0]) ? 1 : 0, count);
}

int option_table::shown_number(uint64_t index) const
{
    // Code 4 and 5 show a 16-bit number: larger ones stop at the largest.
    const int64_t wide = static_cast<int64_t>(std::min<uint64_t>(index, UINT32_MAX)) + ctx_.variant.option_number_offset;
    return static_cast<int>(std::clamp<int64_t>(wide, INT16_MIN, INT16_MAX));
}

void option_table::refuse(option_source from, uint64_t index, int less) const
{
    quit(ctx_, from == option_source::command_line ? bad_argument : bad_command_file_line,
         shown_number(index) - less);
}

const option_record* option_table::find(option_source from, const std::string& word, size_t letter_at) const
{
    const char letter = letter_at < word.size() ? word[letter_at] : '\0';
    const char next = letter_at + 1 < word.size() ? word[letter_at + 1] : '\0';
    if (letter == '\0')
        return nullptr;  // the prefix alone
    const uint8_t bit = from == option_source::command_line ? from_command_line : from_command_file;
    const option_record* single = nullptr;
    for (const option_record& record : records_) {
        if ((record.sources & bit) == 0 || record.letters[0] != letter)
            continue;
        if (record.letters[1] != '\0') {
            if (record.letters[1] == next)
                return &record;  // a pair wins over a single letter
        } else if (record.digit_follows) {
            if (is_digit(next) && (single == nullptr || !single->digit_follows))
                single = &record;
        } else if (single == nullptr) {
            single = &record;
        }
    }
    return single;
}

bool option_table::take(const option_record& record, option_source from, uint64_t index)
{
    if (record.once == once_rule::repeatable)
        return true;
    const size_t flag = record.flag != 0 ? record.flag : static_cast<unsigned char>(record.letters[0]);
    std::bitset<256>& own = seen_[source_bit(from)];
    const bool command_line_gave = from == option_source::command_file && seen_[0][flag];
    switch (record.once) {
    case once_rule::once:
        if (own[flag])
            refuse(from, index);
        if (command_line_gave)
            return false;
        break;
    case once_rule::once_within_source_shown_one_lower:
        if (own[flag])
            refuse(from, index, 1);
        break;
    case once_rule::command_line_first:
        if (command_line_gave)
            return false;
        break;
    case once_rule::repeatable:
        break;
    }
    own[flag] = true;
    return true;
}

void option_table::apply(option_source from, const std::string& word, size_t letter_at, uint64_t index)
{
    const option_record* record = find(from, word, letter_at);
    if (record == nullptr)
        refuse(from, index);
    if (!take(*record, from, index))
        return;
    if (!record->apply)
        return;
    // The value is the word's tail, so its text ends where the word does.
    const size_t at = std::min(word.size(), letter_at + std::strlen(record->letters));
    option_value value = read_value(record->reader, word.c_str() + at);
    value.text = std::string_view(word).substr(at);
    value.from = from;
    value.letter = record->letters[0];
    value.index = index;
    value.table = this;
    record->apply(value);
}

}  // namespace frame
