// Insertion into the symbol index and its walk in name order.
#include "xref_index.h"

#include <algorithm>
#include <functional>

namespace vx4xref {
namespace {

uint32_t hash_of(std::string_view name) { return static_cast<uint32_t>(std::hash<std::string_view>{}(name)); }

}  // namespace

void xref_index::tree_insert(std::string_view name, uint32_t address)
{
    if ((nodes_.size() + 1) * 2 > slots_.size())
        grow();
    const uint32_t hash = hash_of(name);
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

void xref_index::grow()
{
    std::vector<slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, slot{});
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

std::vector<const xref_node*> xref_index::in_order() const
{
    std::vector<const xref_node*> order;
    order.reserve(nodes_.size());
    for (const xref_node& node : nodes_)
        order.push_back(&node);
    // string_view compares its characters as unsigned bytes, as strcmp does.
    std::sort(order.begin(), order.end(),
              [this](const xref_node* a, const xref_node* b) { return name(*a) < name(*b); });
    return order;
}

}  // namespace vx4xref
