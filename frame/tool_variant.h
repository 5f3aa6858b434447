// The record of how one program's copy of the frame differs from the others.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "quit_codes.h"

namespace frame {

// One numbered message: a printf format with at most one placeholder, and
// the stream it goes to.  A null format marks a code the tool never raises.
struct quit_text {
    const char* format;
    bool to_stdout;
};

// The order in which the option words of the command line are read.
enum class scan_order {
    first_to_last,  // from the first option word to the last word
    last_to_first,  // from the last word back to the first option word
};

enum class line_writer {
    quote_aware,  // "%s\n", spaces outside double quotes compressed, write checked
    plain,        // "%s\n", every run of spaces compressed, write checked
    paged,        // as plain, in pages under a heading (start_pages)
    raw,          // the text as it is: no line end, no compression
};

// Written with designated initializers, one field a line, so that each
// program's record names only where it differs from these defaults.
struct tool_variant {
    // Opening lines: "\n<banner>\n" and then this text.
    const char* title_lines = "";
    bool opening_to_stdout = false;
    // The title line that --version writes after the banner (no line end).
    const char* version_title = "";

    // The usage text is shown when there is no argument, or when one of the
    // first `usage_words` arguments begins with one of `usage_prefixes` and
    // is not an absolute path ("/home/me/prog").
    const char* usage_prefixes = "-/";
    int usage_words = 1;
    const char* usage_text = "";
    bool usage_to_stdout = false;

    // Option words (option_table.h): a word is one when it begins with one
    // of `option_prefixes`.  They are the words from `first_option_word` on,
    // read in `option_scan` order; a word without a prefix among them is
    // refused (code 4) or passed over.  Code 4 shows the word's index plus
    // `option_number_offset`.  A word longer than `option_word_capacity`
    // characters is refused (0: words of any length).
    const char* option_prefixes = "-/";
    int first_option_word = 2;
    scan_order option_scan = scan_order::first_to_last;
    bool bare_words_refused = true;
    int option_number_offset = 0;
    size_t option_word_capacity = 0;

    int16_t initial_tab_spacing = 0;
    line_writer writer = line_writer::plain;
    bool writes_checked = true;  // a failed report write ends the run with code 8

    const char* error_prefix = "";  // before the message of every code above 1
    std::array<quit_text, quit_code_count> messages{};
};

}  // namespace frame
