// Which bytes of the load image are code: the walk from the entry points
// along the branches the program can take, or (for the straight listing)
// a sweep from the first byte.  One mark byte per image byte; the code
// segment of each run of code is kept where the run begins.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "decoder.h"

namespace vx4list {

struct program_image {
    std::span<const uint8_t> bytes;  // held by the caller
    bool mz = false;
    // Image offsets of the segment words that the MZ header relocates, sorted.
    std::vector<uint32_t> relocated;
};

// An entry point: the image offset and the image offset of its CS:0 (for
// a COM program a negative one: its origin below the first byte).
struct code_entry {
    int64_t offset = 0;
    int64_t cs_base = 0;
    bool program_entry = false;
};

enum byte_kind : uint8_t {
    free_byte = 0,
    code_start = 1,
    code_inside = 2,  // a later byte of an instruction, or of a table word
    table_word = 3,   // the first byte of a jump table's entry
};

enum byte_flag : uint8_t {
    flag_target = 1 << 2,     // a branch goes there
    flag_called = 1 << 3,     // a CALL goes there
    flag_entry = 1 << 4,      // the program's entry point
    flag_run = 1 << 5,        // a run of code begins there
    flag_data_ref = 1 << 6,   // an instruction's word may be the address of data there
    flag_refers = 1 << 7,     // the instruction there has data_refs
};

// An image offset that is not known.
inline constexpr int64_t no_base = INT64_MIN;

// The segments an instruction's words refer to, as image offsets of their
// offset 0, where the walk knows them: the immediate word's (DS) and the
// memory operand's.
struct data_refs {
    int64_t imm_base = no_base;
    int64_t mem_base = no_base;
};

class code_map {
public:
    code_map(const program_image& image, const decoder& dec);

    void walk(const std::vector<code_entry>& entries);
    // Every instruction from the first byte on; `cs_base` for all of them.
    void sweep(int64_t cs_base);

    byte_kind kind(uint64_t offset) const { return static_cast<byte_kind>(marks_[offset] & 3); }
    uint8_t flags(uint64_t offset) const { return static_cast<uint8_t>(marks_[offset] & 0xFCu); }
    // The CS:0 of the run beginning at `offset` (flag_run set there).
    int64_t run_cs_base(uint64_t offset) const;

    // What the instruction at `offset`, in the run of code segment
    // `cs_base`, may refer to: no_base for each word that refers to nothing
    // certain.  A COM program's one segment is its code segment; an MZ
    // program's are kept where the walk found them.
    data_refs refs_at(uint64_t offset, int64_t cs_base) const
    {
        if (!(marks_[offset] & flag_refers))
            return {};
        if (!image_.mz)
            return {cs_base, cs_base};
        const auto it = refs_.find(offset);
        return it == refs_.end() ? data_refs{} : it->second;
    }

    // The near target of a branch, as an image offset; -1 when outside.
    int64_t near_target(int64_t cs_base, uint16_t ip) const;

private:
    bool in_image(int64_t offset) const { return offset >= 0 && offset < static_cast<int64_t>(marks_.size()); }
    bool free_at(int64_t offset, uint32_t length) const;
    void follow(int64_t start, int64_t cs_base);
    void add_target(int64_t offset, int64_t cs_base, bool call);
    void take_table(int64_t cs_base, uint16_t table_offset);
    bool relocated_word(uint64_t offset) const;
    void track_ds(const ZydisDecodedInstruction& ins, int64_t next, int64_t cs_base, int64_t& ds_base, int& set_reg,
                  int64_t& set_reg_base, bool& pushed_cs) const;
    void note_refs(const ZydisDecodedInstruction& ins, int64_t at, int64_t cs_base, int64_t ds_base);
    void mark_data_ref(int64_t offset);

    const program_image& image_;
    const decoder& dec_;
    std::vector<uint8_t> marks_;
    std::map<uint64_t, int64_t> runs_;
    std::unordered_map<uint64_t, data_refs> refs_;  // MZ programs only
    std::vector<code_entry> pending_;
};

}  // namespace vx4list
