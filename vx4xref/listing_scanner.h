// The pass over a listing: statements of one, two or three lines, their
// tokens, the symbols among them and the address each statement records.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "frame/line_text.h"
#include "listing_file.h"
#include "xref_index.h"

namespace vx4xref {

// Bit 0: first comment lines, bit 1: second comment lines; 7 records
// comment texts only.
inline constexpr int comments_only = 7;

struct scan_settings {
    uint32_t begin_line = 0;  // lines before this one are skipped
    uint32_t end_line = 0xFFFFFFFFu;
    int comment_mode = 1;
};

class listing_scanner {
public:
    // Progress lines go to `console`.
    listing_scanner(listing_file& listing, const scan_settings& settings, xref_index& index,
                    std::ostream& console);

    // Reads the listing to its end (or past the end line) and closes it.
    void scan_listing();

private:
    struct token {
        std::string_view text;
        bool zero_first;  // a five-character number, recorded with a '0' before it
    };

    bool read_line(listing_line& line);
    void collect_comment(std::string_view line);
    void scan_code_line(std::string_view line);
    void record_tokens();

    listing_file& listing_;
    const scan_settings settings_;
    xref_index& index_;
    std::ostream& console_;

    uint32_t line_count_ = 0;
    uint32_t cur_addr_ = no_address;
    listing_line lines_[3];
    std::vector<token> tokens_;
    frame::line_text progress_;  // "\nLINE: %8lu" every hundred lines
};

}  // namespace vx4xref
