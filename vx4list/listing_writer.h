// The listing's statements in address order: instructions where the code
// map has code (labels on branch targets, ";Procedure" before call
// targets, a comment line on the program's entry point), jump table
// entries as DW, and the data between them as vx4data writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code_map.h"
#include "decoder.h"
#include "frame/data_walk.h"
#include "frame/line_builder.h"

namespace vx4list {

struct listing_counts {
    uint64_t instructions = 0;
    uint64_t db_instructions = 0;  // instructions written as DB
    uint64_t code_bytes = 0;
    uint64_t data_bytes = 0;
};

class listing_writer {
public:
    // `origin`: the address of the image's first byte.  Lines, each with
    // its line feed, are added to `out`, which the caller empties as it
    // likes between calls of write_next.
    // Data stretches are listed by `data`, whose lines go to `out` too;
    // `probe` lists those that code refers to beforehand, its lines handed
    // to take_probed, which finds where their items begin.
    listing_writer(const program_image& image, const code_map& map, const decoder& dec, frame::data_walk& data,
                   frame::data_walk& probe, uint64_t origin, std::string& out);

    // The probe's lines: the data labels where an item begins.
    void take_probed(std::string_view lines);

    // Writes the statements from image offset `from` up to `to`, in steps:
    // each call writes one statement or one stretch of data and returns false
    // once `to` is reached.
    void start(uint64_t from, uint64_t to);
    bool write_next();

    const listing_counts& counts() const { return counts_; }

private:
    void write_instruction(uint64_t at);
    void write_table_word(uint64_t at);
    void write_data(uint64_t at);
    // The data labels: where the code refers to data and a data item begins.
    void find_data_labels();
    bool data_label_at(int64_t offset) const;
    // Whether the statement at `offset` is listed, so that its label is
    // defined (-B and -E may leave it out).
    bool listed(uint64_t offset) const { return offset >= from_ && offset < to_; }
    // The text naming the data at `base` + `value`, or empty: "X" and its
    // address, less what the label's address and the word differ by.
    std::string data_name(int64_t base, uint16_t value) const;
    std::string far_target_name(const decoded& d, uint64_t at) const;
    void put_statement(bool label, uint64_t at, std::string_view mnemonic, std::string_view operands,
                       const uint8_t* bytes, size_t count, std::string_view note);
    void branch_text(const decoded& d, uint64_t at, bool& short_distance, bool& exact);

    const program_image& image_;
    const code_map& map_;
    const decoder& dec_;
    frame::data_walk& data_;
    frame::data_walk& probe_;
    uint64_t probe_from_ = 0;
    uint64_t probe_to_ = 0;
    uint64_t origin_;
    std::string& out_;
    uint64_t at_ = 0;
    uint64_t from_ = 0;
    uint64_t to_ = 0;
    int64_t cs_base_ = 0;
    listing_counts counts_;
    decoded d_{};
    std::vector<uint64_t> data_labels_;  // image offsets, ascending
    std::string mnemonic_, operands_, branch_, note_, comment_, label_;
    frame::line_text line_;
};

}  // namespace vx4list
