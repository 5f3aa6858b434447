// The keyword rule in-process: every table word, and every text that
// begins one, is no symbol; anything else is, and so is every token that
// starts with a digit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_table.h"

namespace {

// Checks is_symbol directly against a separate word list. One test expects false for each
// beginning of each word; the other lengthens words or changes their case and expects true unless
// the result still begins a listed word. Both read the same list, so a word added here also
// changes the count asserted below.
const std::vector<std::string> keywords{
    "BOUND",  "CMPSB",   "CMPSW",  "DWord",  "ENTER",   "FADDP",   "FBSTP",   "FCLEX",  "FCOMP",  "FCOMPP",
    "FDECSTP", "FDISI",  "FDIVP",  "FDIVR",  "FFREE",   "FIADD",   "FICOM",   "FICOMP", "FIDIV",  "FIDIVR",
    "FIDIVRP", "FIMUL",  "FINCSTP", "FINIT", "FISTP",   "FISUB",   "FISUBR",  "FLDCW",  "FLDENV", "FLDL2E",
    "FLDL2T", "FLDLG2",  "FLDLN2", "FLDPI",  "FMULP",   "FNCLEX",  "FNDISI",  "FNENI",  "FNINIT", "FNSAVE",
    "FNSTCW", "FNSTENV", "FNSTSW", "FPATAN", "FPREEM",  "FPREM",   "FPREM1",  "FPREMI", "FPTAN",  "FRNDINT",
    "FRSTOR", "FSAVE",   "FSCALE", "FSETPM", "FSINCOS", "FSQRT",   "FSTCW",   "FSTENV", "FSTSW",  "FSUBP",
    "FSUBR",  "FSUBRP",  "FUCOM",  "FUCOMP", "FUCOMPP", "FWAIT",   "FXTRACT", "FYL2PI", "FYL2X",  "JECXZ",
    "LEAVE",  "LODSB",   "LODSW",  "LOOPE",  "LOOPNE",  "LOOPNZ",  "LOOPZ",   "MOVSB",  "MOVSW",  "MOVSX",
    "MOVZX",  "Offset",  "PUSHA",  "PUSHF",  "REPNE",   "REPNZ",   "SCASB",   "SCASW",  "SETAE",  "SETBE",
    "SETGE",  "SETLE",   "SETNA",  "SETNAE", "SETNB",   "SETNBE",  "SETNC",   "SETNE",  "SETNG",  "SETNGE",
    "SETNL",  "SETNLE",  "SETNO",  "SETNP",  "SETNS",   "SETNZ",   "SETPE",   "SETPO",  "STOSB",  "STOSW",
    "Short",  "XLATB",
};

// Compare clamps the length to the word, so a text longer than the word never matches. The match
// is case-sensitive, and an empty text begins the first word.
bool begins_a_keyword(const std::string& text)
{
    for (const std::string& word : keywords)
        if (word.compare(0, text.size(), text) == 0)
            return true;
    return false;
}

TEST(XrefKeywords, WordsAndTheirBeginningsAreNoSymbols)
{
    ASSERT_EQ(keywords.size(), 112u);
    // Length starts at 1; the empty text is checked in the next test.
    for (const std::string& word : keywords)
        for (size_t length = 1; length <= word.size(); ++length)
            EXPECT_FALSE(vx4xref::is_symbol(word.substr(0, length))) << word.substr(0, length);
}

TEST(XrefKeywords, EverythingElseIsASymbol)
{
    for (const std::string& word : keywords) {
        // A longer word may still be a keyword: FPREM with 1 gives FPREM1.
        for (const char* tail : {"1", "X", "e", " "}) {
            const std::string longer = word + tail;
            EXPECT_EQ(vx4xref::is_symbol(longer), !begins_a_keyword(longer)) << longer;
        }
        std::string other_case = word;
        // Flipping bit 0x20 changes the case of an ASCII letter. Listed words start with a
        // capital, so the result begins none of them.
        other_case[0] = static_cast<char>(other_case[0] ^ 0x20);
        EXPECT_TRUE(vx4xref::is_symbol(other_case)) << other_case;
    }
    for (const char* token : {"0FLDL2", "9Short", "SHORT", "OFFSET", "DWORD", "MOVE1", "Z", "fldpi", ";00100"})
        EXPECT_TRUE(vx4xref::is_symbol(token)) << token;
    EXPECT_FALSE(vx4xref::is_symbol(""));
}

}  // namespace
