// The branch target table: a hash table with linear probing while the
// targets are gathered, then a sorted array walked alongside the second
// pass.
#include "branch_targets.h"

#include <algorithm>

namespace vx4list {

branch_targets::slot& branch_targets::find_slot(uint64_t address)
{
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads neighbouring addresses over the table.
    size_t at = static_cast<size_t>((address * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slots_[at].used && slots_[at].address != address)
        at = (at + 1) & mask;
    return slots_[at];
}

void branch_targets::grow()
{
    std::vector<slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 4096 : old.size() * 2, slot{});
    count_ = 0;
    for (const slot& s : old) {
        if (!s.used)
            continue;
        find_slot(s.address) = s;
        ++count_;
    }
}

void branch_targets::add(uint64_t target, bool call, uint64_t next)
{
    slot& s = find_slot(target);
    const bool added = !s.used;
    if (added) {
        s.used = true;
        s.address = target;
        ++count_;
    }
    s.called = s.called || call;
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
        find_slot(address).statement = true;
    }
}

void branch_targets::freeze()
{
    sorted_.reserve(count_);
    for (const slot& s : slots_)
        if (s.used)
            sorted_.push_back({s.address, s.statement, s.called});
    slots_ = {};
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
