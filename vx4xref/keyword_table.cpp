// The keyword table and the symbol test.  The table is searched with
// strncmp over the token's own length, so a token that merely begins a
// keyword (FLDL2) is no symbol either.
#include "keyword_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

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
    if (!token.empty() && token[0] >= '0' && token[0] <= '9')
        return true;
    return std::bsearch(&token, keyword_table.data(), keyword_table.size(), sizeof(const char*),
                        compare_token) == nullptr;
}

}  // namespace vx4xref
