// The keyword table and the symbol test.  A token that merely begins a
// keyword (FLDL2) is no symbol either, as when the table is searched with
// strncmp over the token's own length.
#include "keyword_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "frame/ascii.h"

namespace vx4xref {
namespace {

// Byte order: upper-case letters before lower-case ones.  FPREEM, FPREMI
// and FYL2PI are kept as the table has always held them.
constexpr std::array<std::string_view, 112> keyword_table{
    "BOUND",   "CMPSB",   "CMPSW",   "DWord",   "ENTER",   "FADDP",   "FBSTP",   "FCLEX",
    "FCOMP",   "FCOMPP",  "FDECSTP", "FDISI",   "FDIVP",   "FDIVR",   "FFREE",   "FIADD",
    "FICOM",   "FICOMP",  "FIDIV",   "FIDIVR",  "FIDIVRP", "FIMUL",   "FINCSTP", "FINIT",
    "FISTP",   "FISUB",   "FISUBR",  "FLDCW",   "FLDENV",  "FLDL2E",  "FLDL2T",  "FLDLG2",
    "FLDLN2",  "FLDPI",   "FMULP",   "FNCLEX",  "FNDISI",  "FNENI",   "FNINIT",  "FNSAVE",
    "FNSTCW",  "FNSTENV", "FNSTSW",  "FPATAN",  "FPREEM",  "FPREM",   "FPREM1",  "FPREMI",
    "FPTAN",   "FRNDINT", "FRSTOR",  "FSAVE",   "FSCALE",  "FSETPM",  "FSINCOS", "FSQRT",
    "FSTCW",   "FSTENV",  "FSTSW",   "FSUBP",   "FSUBR",   "FSUBRP",  "FUCOM",   "FUCOMP",
    "FUCOMPP", "FWAIT",   "FXTRACT", "FYL2PI",  "FYL2X",   "JECXZ",   "LEAVE",   "LODSB",
    "LODSW",   "LOOPE",   "LOOPNE",  "LOOPNZ",  "LOOPZ",   "MOVSB",   "MOVSW",   "MOVSX",
    "MOVZX",   "Offset",  "PUSHA",   "PUSHF",   "REPNE",   "REPNZ",   "SCASB",   "SCASW",
    "SETAE",   "SETBE",   "SETGE",   "SETLE",   "SETNA",   "SETNAE",  "SETNB",   "SETNBE",
    "SETNC",   "SETNE",   "SETNG",   "SETNGE",  "SETNL",   "SETNLE",  "SETNO",   "SETNP",
    "SETNS",   "SETNZ",   "SETPE",   "SETPO",   "STOSB",   "STOSW",   "Short",   "XLATB",
};

static_assert(std::ranges::is_sorted(keyword_table), "the binary search needs the keywords in byte order");

// No keyword is longer, so no longer token begins one.
constexpr size_t longest_keyword = std::ranges::max(keyword_table, {}, &std::string_view::size).size();
static_assert(longest_keyword < 8, "a keyword's bytes fit one 64-bit number");

// Up to seven bytes as one number, the first byte highest and zeros after
// a shorter text: the numbers of the table's words are in its byte order,
// and a text begins a word when the word's number, cut to the text's
// bytes, is the text's.
constexpr uint64_t packed(std::string_view text)
{
    uint64_t value = 0;
    for (size_t i = 0; i < longest_keyword; ++i)
        value = value << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return value;
}

constexpr std::array<uint64_t, keyword_table.size()> packed_table = [] {
    std::array<uint64_t, keyword_table.size()> table{};
    for (size_t i = 0; i < keyword_table.size(); ++i)
        table[i] = packed(keyword_table[i]);
    return table;
}();
static_assert(std::ranges::is_sorted(packed_table));

// The stretch of the table whose words begin with each byte: a word that a
// token begins must share the token's first character.
struct first_char_ranges {
    std::array<uint8_t, 256> begin{};
    std::array<uint8_t, 256> end{};
};

constexpr first_char_ranges make_ranges()
{
    first_char_ranges r;
    for (size_t i = keyword_table.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(keyword_table[i][0]);
        if (r.end[c] == 0)
            r.end[c] = static_cast<uint8_t>(i + 1);
        r.begin[c] = static_cast<uint8_t>(i);
    }
    return r;
}

constexpr first_char_ranges ranges = make_ranges();

// The pairs of characters that some keyword begins with, one bit for each
// pair (the first character's byte times 256 plus the second's): most
// tokens are told from every keyword by these two characters alone.
using pair_set = std::array<uint64_t, 65536 / 64>;

constexpr size_t pair_index(char first, char second)
{
    return static_cast<size_t>(static_cast<unsigned char>(first)) << 8 | static_cast<unsigned char>(second);
}

constexpr pair_set make_pairs()
{
    pair_set set{};
    for (std::string_view word : keyword_table) {
        const size_t i = pair_index(word[0], word[1]);
        set[i / 64] |= uint64_t{1} << (i % 64);
    }
    return set;
}

constexpr pair_set keyword_pairs = make_pairs();

bool begins_a_pair(std::string_view token)
{
    const size_t i = pair_index(token[0], token[1]);
    return (keyword_pairs[i / 64] >> (i % 64) & 1) != 0;
}

}  // namespace

bool is_symbol(std::string_view token)
{
    if (token.empty())
        return false;  // a text of no characters begins every word
    if (frame::is_digit(token[0]) || token.size() > longest_keyword)
        return true;
    const auto c = static_cast<unsigned char>(token[0]);
    if (ranges.begin[c] == ranges.end[c] || (token.size() > 1 && !begins_a_pair(token)))
        return true;  // no keyword begins with its first character, or its first two
    // The first word not below the token is the first one that begins
    // with it, when there is one.
    const uint64_t text = packed(token);
    const uint64_t kept = ~uint64_t{0} << (8 * (longest_keyword - token.size()));
    const auto end = packed_table.begin() + ranges.end[c];
    const auto word = std::lower_bound(packed_table.begin() + ranges.begin[c], end, text);
    return word == end || (*word & kept) != text;
}

}  // namespace vx4xref
