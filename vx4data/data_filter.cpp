// The probable-data filter: the probe that looks ahead to the next letter
// for runs and word tables, steps back to where a text may start, and lets
// only texts of eight printable characters through.
#include "listing_walk.h"

namespace vx4data {

bool listing_walk::filter_probe()
{
    // A text cut at 48 characters, or one that ended in '$', goes on
    // without the eight-character test.
    if (text_len_ == max_text || last_char_ == '$')
        return true;

    // Look-ahead: every position up to the next letter is tried for a run
    // and, until one is found, for a word table.
    const uint32_t s = cur_pos_;
    bool found = false;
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

}  // namespace vx4data
