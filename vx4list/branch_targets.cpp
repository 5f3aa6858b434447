// The branch target table: a hash table while the targets are gathered,
// then a sorted array walked alongside the second pass.
#include "branch_targets.h"

#include <algorithm>

namespace vx4list {

void branch_targets::add(uint64_t target, bool call, uint64_t next)
{
    const auto [it, added] = gathered_.try_emplace(target);
    it->second.called = it->second.called || call;
    // A target behind the pass is found again by the second one.
    if (added && target >= next)
        ahead_.push(target);
}

void branch_targets::statement_at(uint64_t address)
{
    // Targets passed over lie inside an instruction.
    while (!ahead_.empty() && ahead_.top() < address)
        ahead_.pop();
    if (!ahead_.empty() && ahead_.top() == address) {
        ahead_.pop();
        gathered_[address].statement = true;
    }
}

void branch_targets::freeze()
{
    sorted_.reserve(gathered_.size());
    for (const auto& [address, f] : gathered_)
        sorted_.push_back({address, f.statement, f.called});
    gathered_ = {};
    ahead_ = {};
    std::sort(sorted_.begin(), sorted_.end(),
              [](const branch_target_entry& a, const branch_target_entry& b) { return a.address < b.address; });
    cursor_ = 0;
    frozen_ = true;
}

const branch_target_entry* branch_targets::at_statement(uint64_t address)
{
    // Targets passed over lie inside an instruction: they stay numbers.
    while (cursor_ < sorted_.size() && sorted_[cursor_].address < address)
        ++cursor_;
    if (cursor_ < sorted_.size() && sorted_[cursor_].address == address) {
        branch_target_entry& entry = sorted_[cursor_++];
        entry.statement = true;
        return &entry;
    }
    return nullptr;
}

bool branch_targets::is_label(uint64_t target) const
{
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), target,
                               [](const branch_target_entry& e, uint64_t a) { return e.address < a; });
    return it != sorted_.end() && it->address == target && it->statement;
}

}  // namespace vx4list
