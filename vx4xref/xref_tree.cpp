// Insertion into the symbol tree and its walk in name order.
#include "xref_tree.h"

#include <algorithm>

namespace vx4xref {

// Collects symbols with their addresses and sorts them on request. tree_insert looks a name up in
// index_: a new name gets a node with its first address, a known one goes to add_ref, which
// appends to the node's chain of blocks at the tail. in_order sorts pointers and leaves the nodes
// in place.
void xref_tree::tree_insert(std::string_view name, uint32_t address)
{
    auto found = index_.find(name);
    if (found != index_.end()) {
        add_ref(nodes_[found->second], address);
        return;
    }
    xref_node& node = nodes_.emplace_back(xref_node{std::string(name), address});
    // The key views the node's own string, not the caller's text, which may be gone after the
    // call.
    index_.emplace(node.name, static_cast<uint32_t>(nodes_.size() - 1));
}

void xref_tree::add_ref(xref_node& node, uint32_t address)
{
    if (node.refs_tail != no_block) {
        ref_block& tail = blocks_[node.refs_tail];
        auto slot = std::find(tail.addrs.begin(), tail.addrs.end(), no_address);
        if (slot != tail.addrs.end()) {
            *slot = address;
            return;
        }
    }
    ref_block block{};
    block.addrs[0] = address;
    block.next = no_block;
    const uint32_t at = static_cast<uint32_t>(blocks_.size());
    blocks_.push_back(block);
    // A symbol's seventh occurrence lands here with a full tail: one address in the node, five in
    // the first block, and a second block linked behind it.
    if (node.refs_tail == no_block)
        node.refs_head = at;
    else
        blocks_[node.refs_tail].next = at;
    node.refs_tail = at;
}

std::vector<const xref_node*> xref_tree::in_order() const
{
    std::vector<const xref_node*> order;
    order.reserve(nodes_.size());
    for (const xref_node& node : nodes_)
        order.push_back(&node);
    // std::string compares its characters as unsigned bytes, as strcmp does.
    std::sort(order.begin(), order.end(),
              [](const xref_node* a, const xref_node* b) { return a->name < b->name; });
    return order;
}

}  // namespace vx4xref
