// The keyword table and the symbol test.  The table is searched with
// strncmp over the token's own length, so a token that merely begins a
// keyword (FLDL2) is no symbol either.
#include "keyword_table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frame/hex_text.h"

namespace vx4xref {
namespace {

// Byte order: upper-case letters before lower-case ones.  FPREEM, FPREMI
// and FYL2PI are kept as the table has always held them.
constexpr std::array<const char*, 112> keyword_table{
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

static_assert(std::ranges::is_sorted(keyword_table, {},
                                     [](const char* word) { return std::string_view(word); }),
              "the binary search needs the keywords in byte order");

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

int compare_token(const void* key, const void* element)
{
    const std::string_view& token = *static_cast<const std::string_view*>(key);
    const char* word = *static_cast<const char* const*>(element);
    // The token holds no zero byte, so strncmp reads no further than its length.
    return std::strncmp(token.data(), word, token.size());
}

}  // namespace

bool is_symbol(std::string_view token)
{
    if (!token.empty() && frame::is_digit(token[0]))
        return true;
    if (token.empty())
        return false;  // strncmp over no characters matches every word
    const auto c = static_cast<unsigned char>(token[0]);
    const size_t begin = ranges.begin[c];
    const size_t count = ranges.end[c] - begin;
    return std::bsearch(&token, keyword_table.data() + begin, count, sizeof(const char*), compare_token) ==
           nullptr;
}

}  // namespace vx4xref
