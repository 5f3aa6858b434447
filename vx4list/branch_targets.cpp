// The branch target table: a hash table while the targets are gathered,
// then a sorted array walked alongside the second pass.
#include "branch_targets.h"

#include <algorithm>

namespace vx4list {

void branch_targets::add(uint64_t target, bool call)
{
    flags& f = gathered_[target];
    f.called = f.called || call;
}

void branch_targets::statement_at(uint64_t address)
{
    if (gathered_.empty())
        return;
    auto it = gathered_.find(address);
    if (it != gathered_.end())
        it->second.statement = true;
}

void branch_targets::freeze()
{
    sorted_.reserve(gathered_.size());
    for (const auto& [address, f] : gathered_)
        sorted_.push_back({address, f.statement, f.called});
    gathered_ = {};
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
