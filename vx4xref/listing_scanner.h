// The pass over a listing: statements of one, two or three lines, their
// tokens, the symbols among them and the address each statement records.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "frame/line_builder.h"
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

    // A symbol waiting to be recorded; its text stays in the listing's
    // buffer until then.
    struct occurrence {
        std::string_view text;
        std::array<char, 6> widened;  // a zero-first number with its '0'
        bool zero_first;
        uint32_t hash;
        uint32_t address;
        std::string_view name() const { return zero_first ? std::string_view(widened.data(), 6) : text; }
    };

    bool read_line(std::string_view& line);
    void collect_comment(std::string_view line);
    void scan_code_line(std::string_view line);
    void record_tokens();
    void record_held();

    listing_file& listing_;
    const scan_settings settings_;
    xref_index& index_;
    std::ostream& console_;

    uint32_t line_count_ = 0;
    uint32_t cur_addr_ = no_address;
    // The symbols of up to `held_statements` statements are recorded
    // together (record_held), their lines left in the listing's buffer
    // until then: the index's lookups of many names overlap their waits
    // for memory, where one name at a time would wait for each in turn.
    // They are recorded before the buffer takes more of the file, too.
    static constexpr size_t held_statements = 64;
    size_t held_ = 0;  // statements whose symbols wait in pending_
    std::vector<occurrence> pending_;
    std::vector<token> tokens_;
    frame::line_text progress_;  // "\nLINE: %8lu" every hundred lines
};

}  // namespace vx4xref
