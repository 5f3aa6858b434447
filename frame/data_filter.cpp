// The probable-data filter: the probe that looks ahead to the next letter
// for runs and word tables, steps back to where a text may start, and lets
// only texts of eight printable characters through.
#include "data_walk.h"

#include <algorithm>

namespace frame {

bool data_walk::filter_probe()
{
    // A text cut at 48 characters, or one that ended in '$', goes on
    // without the eight-character test.
    if (text_len_ == max_text || last_char_ == '$')
        return true;

    if (pass_over_pairs())
        return false;

    // Look-ahead: every position up to the next letter is tried for a run
    // and, until one is found, for a word table.
    const uint32_t s = cur_pos_;
    bool found = false;
    // Both probes run in full, so that their failures leave the same state.
    const bool quick_steps = !no_dups_ && mode() != listing_mode::all_bytes &&
                             mode() != listing_mode::no_word_tables;
    bool stopped_at_letter = false;
    for (;;) {
        // A look-ahead that finds nothing is made again from each later
        // start before the same letter; the last one's outcome stands for
        // the rest of it, so a long stretch without letters is read once.
        if (!found && clear_known_ && cur_pos_ >= clear_from_ && cur_pos_ <= clear_to_) {
            cur_pos_ = clear_to_ + 1;
            last_char_ = clear_letter_;
            stopped_at_letter = true;
            break;
        }
        if (quick_steps) {
            if (const uint32_t steps = quick_steps_ahead(found)) {
                cur_pos_ += steps;
                last_char_ = extraction_.input.held_byte(cur_pos_ - 1);
                item_is_word_ = false;
                item_start_ = cur_pos_;
                item_count_ = 0;
                continue;
            }
        }
        const int byte = read_byte();
        last_char_ = byte;
        if (letter(byte)) {
            stopped_at_letter = true;
            break;
        }
        if (at_end_)
            break;
        if (try_dup_run())
            found = true;
        if (!found && try_word_table())
            found = true;
    }
    if (found)
        return false;
    if (!stopped_at_letter)
        return false;  // no letter in the rest of the stretch: it is passed over
    clear_known_ = true;
    clear_from_ = s;
    clear_to_ = cur_pos_ - 1;
    clear_letter_ = last_char_;

    // Back step: a text may begin up to two bytes before s, which brings
    // back a letter that the last look-ahead read and passed.  Without
    // texts (-A1) a candidate before s would lead back to s again and
    // again, so there the candidate is never before s; the bytes are read
    // all the same, since the last one read is the last character.
    auto quotable = [](int c) { return plain_char(c); };
    uint32_t candidate;
    cur_pos_ = s;
    last_char_ = read_byte();
    if (!quotable(last_char_)) {
        candidate = s + 1;
    } else if (s == 0) {
        candidate = s;
    } else {
        cur_pos_ = s - 1;
        last_char_ = read_byte();
        if (!quotable(last_char_)) {
            candidate = s;
        } else if (s == 1) {
            candidate = 0;
        } else {
            cur_pos_ = s - 2;
            last_char_ = read_byte();
            candidate = s - 1;
        }
        if (mode() == listing_mode::all_bytes)
            candidate = s;
    }

    // Eight printable characters ('"' and '$' count here) make a text.
    cur_pos_ = candidate;
    for (int n = 0; n < 8; ++n) {
        const int c = read_byte();
        if (at_end_ || !printable(c))
            return false;  // every byte read is passed over
    }
    cur_pos_ = candidate;
    return true;
}

// The steps of the look-ahead from cur_pos on that need no probe: at each,
// the next byte is no letter, and the first tests of the two probes rule
// out a run and a table at the position after it, so that the step changes
// the walk as the probes' failures would.  Counted over the bytes that the
// window holds before the stop, and only up to the cleared stretch (while
// nothing is `found`), where the look-ahead takes the known outcome.
uint32_t data_walk::quick_steps_ahead(bool found) const
{
    constexpr uint32_t looked_at = 11;  // the byte stepped over and ten after it
    const frame::window_reader& input = extraction_.input;
    const uint32_t room = cur_pos_ < stop_ ? std::min(input.held_from(cur_pos_), stop_ - cur_pos_) : 0;
    if (room < looked_at)
        return 0;
    uint32_t most = room - looked_at + 1;
    if (!found && clear_known_ && cur_pos_ < clear_from_)
        most = std::min(most, clear_from_ - cur_pos_);
    const uint8_t* b = input.span(cur_pos_, room);
    auto stopped = [b](uint32_t step) {
        const uint8_t* at = b + step;
        const bool run = at[1] == at[2];
        const bool low_table = at[3] == at[1] && at[5] == at[1] && at[7] == at[1] && at[9] == at[1];
        const bool high_table = at[4] == at[2] && at[6] == at[2] && at[8] == at[2] && at[10] == at[2];
        return letter(at[0]) || run || low_table || high_table;
    };
    // Step by step at first, as most look-aheads in a program end soon;
    // past that, whole blocks while no step in them can be stopped, then
    // step by step again.
    const uint32_t first_steps = std::min(most, 2 * step_block);
    uint32_t steps = 0;
    while (steps < first_steps && !stopped(steps))
        ++steps;
    if (steps < first_steps)
        return steps;
    while (steps + step_block <= most && !block_may_stop(b + steps))
        steps += step_block;
    while (steps < most && !stopped(steps))
        ++steps;
    return steps;
}

// Whether a look-ahead step from one of the `step_block` positions from `b`
// on may be stopped: a step is stopped only by a letter in first place, or
// where the byte after it equals the next one or, for a table, the one two
// after it, or the byte after that equals the one two after it.  Tested
// for the whole block without a branch, so that the compiler may test many
// positions at once.
bool data_walk::block_may_stop(const uint8_t* b)
{
    uint8_t may_stop = 0;
    for (uint32_t k = 0; k < step_block; ++k) {
        const bool is_letter = static_cast<uint8_t>((b[k] | 0x20) - 'a') < 26;
        may_stop |= static_cast<uint8_t>(is_letter | (b[k + 1] == b[k + 2]) | (b[k + 1] == b[k + 3]) |
                                         (b[k + 2] == b[k + 4]));
    }
    return may_stop != 0;
}

// Inside the stretch that the last look-ahead found clear (no run, no
// table, no letter before its letter), a turn that starts at a byte that
// cannot stand quoted, followed by one that is not printable, only passes
// over the two: its look-ahead is the known one, its back step keeps the
// start and its text test fails at the next byte.  Such turns are taken
// here all at once, over the bytes the window holds, each leaving the walk
// as it would; true when there was one.
bool data_walk::pass_over_pairs()
{
    const uint32_t s = cur_pos_;
    if (!clear_known_ || s < clear_from_)
        return false;
    const frame::window_reader& input = extraction_.input;
    const uint32_t held = input.held_from(s);
    const uint8_t* b = input.span(s, held);
    uint32_t passed = 0;
    // Whole blocks of pairs first, each pair tested without a branch.
    while (uint64_t{s} + passed + step_block - 1 < clear_to_ && passed + step_block <= held) {
        uint8_t stopped = 0;
        for (uint32_t k = passed; k < passed + step_block; k += 2)
            stopped |= static_cast<uint8_t>(static_cast<int>(plain_char(b[k])) | static_cast<int>(printable(b[k + 1])));
        if (stopped != 0)
            break;
        passed += step_block;
    }
    while (uint64_t{s} + passed + 1 < clear_to_ && passed + 2 <= held && !plain_char(b[passed]) &&
           !printable(b[passed + 1]))
        passed += 2;
    if (passed == 0)
        return false;
    clear_from_ = s + passed - 2;
    last_char_ = b[passed - 2];
    cur_pos_ = s + passed;
    return true;
}

}  // namespace frame
