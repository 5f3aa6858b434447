// The addresses that branches of the listed stretch go to.  The first pass
// gathers them and marks those it reaches as statements after a branch
// named them; the second pass finds each one again as it writes the
// statement at it.  The table grows with the number of targets only: an
// open-addressing hash table while they are gathered (every branch of the
// listing asks it), then a sorted array.
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

namespace vx4list {

struct branch_target_entry {
    uint64_t address = 0;
    bool statement = false;  // a statement begins there: it gets a label
    bool called = false;     // a near CALL goes there: a procedure
};

class branch_targets {
public:
    // First pass.  `next` is the address after the branch: a target there
    // or beyond is still ahead of the pass.
    void add(uint64_t target, bool call, uint64_t next);
    void statement_at(uint64_t address);  // after the branches of the statements before it

    // Between the passes: the gathered targets in address order.
    void freeze();

    // Second pass, in address order: the target that a statement at
    // `address` begins, if any (it is marked as a statement from now on).
    const branch_target_entry* at_statement(uint64_t address);

    // Whether a branch to `target` names a label: a target at which a
    // statement begins and which the second pass has reached, or the first
    // pass reached after a branch before it had named it.
    bool is_label(uint64_t target) const;

    size_t size() const { return frozen_ ? sorted_.size() : count_; }

private:
    struct slot {
        uint64_t address = 0;
        bool used = false;
        bool statement = false;
        bool called = false;
    };
    slot& find_slot(uint64_t address);
    void grow();

    std::vector<slot> slots_;
    size_t count_ = 0;
    // The targets ahead of the first pass, nearest first: only they can
    // still be found to begin a statement.
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> ahead_;
    std::vector<branch_target_entry> sorted_;
    size_t cursor_ = 0;
    bool frozen_ = false;
};

}  // namespace vx4list
