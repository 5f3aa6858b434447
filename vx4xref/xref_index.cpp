// Insertion into the symbol index and its walk in name order.
#include "xref_index.h"

#include <algorithm>
#include <cstring>

namespace vx4xref {

// A multiply-and-shift hash over eight bytes at a time, finished so that
// every byte reaches the low bits that pick the slot.
uint32_t xref_index::hash_of(std::string_view name)
{
    constexpr uint64_t mul = 0x9E3779B97F4A7C15u;
    uint64_t h = name.size() * mul;
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        h = (h ^ word) * mul;
    }
    // The last bytes as one number, read four, two and one at a time.
    const char* rest = name.data() + at;
    size_t left = name.size() - at;
    uint64_t tail = 0;
    int shift = 0;
    if (left >= 4) {
        uint32_t word;
        std::memcpy(&word, rest, 4);
        tail = word;
        rest += 4;
        left -= 4;
        shift = 32;
    }
    if (left >= 2) {
        uint16_t pair;
        std::memcpy(&pair, rest, 2);
        tail |= static_cast<uint64_t>(pair) << shift;
        rest += 2;
        left -= 2;
        shift += 16;
    }
    if (left == 1)
        tail |= static_cast<uint64_t>(static_cast<unsigned char>(*rest)) << shift;
    h = (h ^ tail) * mul;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    return static_cast<uint32_t>(h);
}

namespace {

// The first eight bytes of a name as one number, the first byte highest
// and zeros after a shorter name: numbers in the order of the names'
// beginnings.  Names hold no zero byte, so a shorter name that the longer
// one begins with comes first, as strcmp has it.
uint64_t order_key(std::string_view name)
{
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return key;
}

}  // namespace

size_t xref_index::expected_names(uint64_t bytes)
{
    constexpr uint64_t most = uint64_t{1} << 18;
    return static_cast<size_t>(std::min(bytes / 128, most));
}

void xref_index::reserve(size_t names)
{
    size_t slots = 1024;
    while (slots < names * 2)
        slots *= 2;
    if (slots > slots_.size())
        rehash(slots);
    nodes_.reserve(names);
    // A block for every name, which only names met four times or more use,
    // and as many again for the names met often: the room is only claimed,
    // and the pages of it that stay unused cost nothing, where growing
    // would copy every block.
    blocks_.reserve(names * 2);
    names_.reserve(names * 8);
}

void xref_index::add_occurrence(std::string_view name, uint32_t hash, uint32_t address)
{
    if ((nodes_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    for (; slots_[at].node != slot::empty; at = (at + 1) & mask) {
        const slot& s = slots_[at];
        if (s.hash == hash && this->name(nodes_[s.node]) == name) {
            add_ref(nodes_[s.node], address);
            return;
        }
    }
    slots_[at] = slot{static_cast<uint32_t>(nodes_.size()), hash};
    nodes_.push_back(xref_node{names_.size(), static_cast<uint32_t>(name.size()), address});
    names_.append(name);
}

void xref_index::grow() { rehash(slots_.empty() ? 1024 : slots_.size() * 2); }

void xref_index::rehash(size_t slot_count)
{
    std::vector<slot> old = std::move(slots_);
    slots_.assign(slot_count, slot{});
    const size_t mask = slots_.size() - 1;
    for (const slot& s : old) {
        if (s.node == slot::empty)
            continue;
        size_t at = s.hash & mask;
        while (slots_[at].node != slot::empty)
            at = (at + 1) & mask;
        slots_[at] = s;
    }
}

void xref_index::add_ref(xref_node& node, uint32_t address)
{
    for (uint32_t& near : node.near_addrs) {
        if (near == no_address) {
            near = address;
            return;
        }
    }
    if (node.refs_tail != no_block) {
        ref_block& tail = blocks_[node.refs_tail];
        auto free_slot = std::find(tail.addrs.begin(), tail.addrs.end(), no_address);
        if (free_slot != tail.addrs.end()) {
            *free_slot = address;
            return;
        }
    }
    ref_block block;
    block.addrs[0] = address;
    const uint32_t at = static_cast<uint32_t>(blocks_.size());
    blocks_.push_back(block);
    if (node.refs_tail == no_block)
        node.refs_head = at;
    else
        blocks_[node.refs_tail].next = at;
    node.refs_tail = at;
}

std::vector<xref_index::ordered_node> xref_index::in_order() const
{
    // Sorted by the names' first eight bytes held beside each node, and by
    // the whole names only where those are alike: the sort seldom leaves
    // its own array.
    std::vector<ordered_node> order;
    order.reserve(nodes_.size());
    for (const xref_node& node : nodes_)
        order.push_back({order_key(name(node)), &node});
    // string_view compares its characters as unsigned bytes, as strcmp does.
    std::sort(order.begin(), order.end(), [this](const ordered_node& a, const ordered_node& b) {
        return a.key != b.key ? a.key < b.key : name(*a.node) < name(*b.node);
    });
    return order;
}

}  // namespace vx4xref
