// The symbols of a listing, each with every address at which it occurs,
// in the order met; walked in ascending strcmp order of the names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx4xref {

inline constexpr uint32_t no_address = 0xFFFFFFFFu;
inline constexpr uint32_t no_block = 0xFFFFFFFFu;

// Further occurrences of one symbol, five to a block, after the two that
// its node holds; empty slots hold all ones and are always the last ones.
struct ref_block {
    std::array<uint32_t, 5> addrs{no_address, no_address, no_address, no_address, no_address};
    uint32_t next = no_block;
};

struct xref_node {
    size_t name_at;      // in the index's name store
    uint32_t name_size;  // as collected: a short number keeps the '0' put before it
    uint32_t first_addr;
    // The second and third occurrences, where most symbols' occurrences
    // end: they need no block.
    std::array<uint32_t, 2> near_addrs{no_address, no_address};
    uint32_t refs_head = no_block;
    uint32_t refs_tail = no_block;
};

// Listings put their labels in ascending order, which would make a plain
// search tree a chain as deep as the symbols are many.  The names are
// found through a hash table instead and put in order once, for the
// report: the same entries in the same order, at n log n in all.
class xref_index {
public:
    // Makes room for about `names` names at once, so that the table need
    // not grow (and rehash every name) while the listing is read.
    void reserve(size_t names);

    // The names to make room for in a listing of `bytes` bytes: one for
    // every 128 bytes, which real listings do not reach, up to a bound that
    // keeps a listing of padding lines from taking memory it never uses.
    static size_t expected_names(uint64_t bytes);

    // Records one occurrence of `name` at `address`; every occurrence
    // counts, also a second one at the same address.  `hash` is
    // hash_of(name).
    void add_occurrence(std::string_view name, uint32_t hash, uint32_t address);

    static uint32_t hash_of(std::string_view name);

    // Reads the slot where a name of hash `hash` is looked for first and
    // the node it holds.  Called for many names before they are inserted,
    // it lets their waits for memory overlap; it changes nothing.
    void preload(uint32_t hash)
    {
        if (slots_.empty())
            return;
        const slot& s = slots_[hash & (slots_.size() - 1)];
        if (s.node != slot::empty)
            preloaded_sum_ += nodes_[s.node].refs_tail;
    }

    // A node and the first eight bytes of its name as one number, the
    // first byte highest: what puts the nodes in order.
    struct ordered_node {
        uint64_t key;
        const xref_node* node;
    };

    // The nodes in ascending strcmp order of their names.
    std::vector<ordered_node> in_order() const;

    std::string_view name(const xref_node& node) const
    {
        return std::string_view(names_).substr(node.name_at, node.name_size);
    }

    // Calls `visit` with every further address of `node`, in the order met.
    template <typename Visit>
    void for_each_ref(const xref_node& node, Visit visit) const
    {
        for (uint32_t address : node.near_addrs) {
            if (address == no_address)
                return;
            visit(address);
        }
        for (uint32_t b = node.refs_head; b != no_block; b = blocks_[b].next)
            for (uint32_t address : blocks_[b].addrs) {
                if (address == no_address)
                    break;
                visit(address);
            }
    }

private:
    struct slot {
        uint32_t node = empty;
        uint32_t hash = 0;
        static constexpr uint32_t empty = 0xFFFFFFFFu;
    };

    void add_ref(xref_node& node, uint32_t address);
    void grow();
    void rehash(size_t slot_count);  // a power of two

    std::string names_;  // every name, one after the other
    std::vector<xref_node> nodes_;
    std::vector<ref_block> blocks_;
    std::vector<slot> slots_;  // open addressing, at most half full
    uint32_t preloaded_sum_ = 0;  // what preload read, kept so that the reads are made
};

}  // namespace vx4xref
