// The matching rule of the resynchronisation and the equal-run scan.
#include <gtest/gtest.h>

#include <string>

#include "comparison.h"

namespace {

// Drives two byte-level helpers with literal strings: head_matches decides whether a head of at
// most five bytes stands at a place, and equal_prefix gives the length of the run that two buffers
// share. bytes() passes on a pointer into the string's own storage, so the string has to outlive
// the call. No length goes with that pointer, which lets the rows hold zero bytes; the helpers get
// their limits from the other arguments.
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(CompHeadMatch, ComparesFiveBytesOrUpToTheFirstZero)
{
    struct row {
        const char* what;
        std::string head;
        // Bytes of head that count. In "short head without zero" the filler is the same in both
        // strings, so comparing beyond 3 would give a match.
        int head_read;
        std::string place;
        bool matches;
    };
    using namespace std::string_literals;
    const row rows[] = {
        {"five equal bytes", "ABCDE", 5, "ABCDEX", true},
        {"sixth byte not compared", "ABCDEF", 5, "ABCDEX", true},
        {"fifth byte differs", "ABCDE", 5, "ABCDX", false},
        {"first byte differs", "ABCDE", 5, "XBCDE", false},
        {"zero second byte ends the head", "A\0CDE"s, 5, "A\0XYZ"s, true},
        {"zero first byte", "\0BCDE"s, 5, "\0XXXX"s, true},
        {"zero in the place only", "ABCDE", 5, "AB\0DE"s, false},
        // A head of which fewer than five bytes were read matches only where
        // the comparison ends within those bytes.
        {"short head without zero", "ABC??", 3, "ABC??", false},
        {"short head ending in zero", "A\0???"s, 2, "A\0XYZ"s, true},
        {"short head differing", "AB???", 2, "AX???", false},
        {"nothing read", "?????", 0, "?????", false},
    };
    for (const row& r : rows)
        EXPECT_EQ(vx4comp::head_matches(bytes(r.head), r.head_read, bytes(r.place)), r.matches) << r.what;
}

TEST(CompEqualPrefix, FindsTheFirstDifferenceAcrossBlocks)
{
    const std::string a(1000, 'x');
    // 255, 256 and 257 lie around a multiple of 256; 0 and 999 are the first and last bytes.
    for (size_t at : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{999}}) {
        std::string b = a;
        b[at] = 'y';
        EXPECT_EQ(vx4comp::equal_prefix(bytes(a), bytes(b), a.size()), at) << at;
        // The differing byte now lies just outside the range, so the result is the length itself.
        EXPECT_EQ(vx4comp::equal_prefix(bytes(a), bytes(b), at), at) << at;
    }
    EXPECT_EQ(vx4comp::equal_prefix(bytes(a), bytes(a), a.size()), a.size());
    EXPECT_EQ(vx4comp::equal_prefix(bytes(a), bytes(a), 0), 0u);
}

}  // namespace
