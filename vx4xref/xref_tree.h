// The symbols of a listing, each with every address at which it occurs,
// in the order met; walked in ascending strcmp order of the names.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx4xref {

inline constexpr uint32_t no_address = 0xFFFFFFFFu;

// Further occurrences of one symbol, five to a block; empty slots hold
// all ones and are always the last ones.
struct ref_block {
    std::array<uint32_t, 5> addrs{no_address, no_address, no_address, no_address, no_address};
    uint32_t next;
};

inline constexpr uint32_t no_block = 0xFFFFFFFFu;

struct xref_node {
    std::string name;  // as collected: a short number keeps the '0' put before it
    uint32_t first_addr;
    uint32_t refs_head = no_block;
    uint32_t refs_tail = no_block;
};

// Listings put their labels in ascending order, which would make a plain
// search tree a chain as deep as the symbols are many.  The names are
// found through a hash table instead and put in order once, for the
// report: the same entries in the same order, at n log n in all.
class xref_tree {
public:
    // Records one occurrence of `name` at `address`; every occurrence
    // counts, also a second one at the same address.
    void tree_insert(std::string_view name, uint32_t address);

    // The nodes in ascending strcmp order of their names.
    std::vector<const xref_node*> in_order() const;

    // Calls `visit` with every further address of `node`, in the order met.
    template <typename Visit>
    void for_each_ref(const xref_node& node, Visit visit) const
    {
        for (uint32_t b = node.refs_head; b != no_block; b = blocks_[b].next)
            for (uint32_t address : blocks_[b].addrs) {
                if (address == no_address)
                    break;
                visit(address);
            }
    }

    size_t size() const { return nodes_.size(); }

private:
    void add_ref(xref_node& node, uint32_t address);

    std::deque<xref_node> nodes_;  // never moved: the index refers to their names
    std::vector<ref_block> blocks_;
    std::unordered_map<std::string_view, uint32_t> index_;
};

}  // namespace vx4xref
