// The translation of the disassembler's instruction texts into the
// listing's form, and the branches found in them.
#include <gtest/gtest.h>

#include "disasm_line.h"
#include "instruction_text.h"

namespace {

// Checks how ndisasm's output becomes the listing's spelling, one function at a time and without
// running the disassembler. parse_disasm_line splits a line into address, bytes and text,
// find_branch looks in a text for a near branch, and branch_target turns the number printed there
// into an address. translate_instruction rewrites the text and, given the branch, tells where its
// number ended up.
struct text_case {
    const char* text;
    const char* mnemonic;
    const char* operands;
};

TEST(InstructionText, TranslatesEveryKindOfWord)
{
    // Hexadecimal numbers get at least two digits and an h, with a 0 in front where a letter would
    // come first: 0xa becomes 0Ah and 0xbefc becomes 0BEFCh, while a decimal 1 stays. A size word
    // gets Ptr before a bracket but not before a number, so byte -0x1 becomes Byte -01h. Prefixes
    // join the mnemonic, and a segment inside the brackets moves in front of them.
    const text_case cases[] = {
        {"mov ah,0x9", "MOV", "AH,09h"},
        {"mov ax,0x4c00", "MOV", "AX,4C00h"},
        {"mov si,0xbefc", "MOV", "SI,0BEFCh"},
        {"add al,0xa", "ADD", "AL,0Ah"},
        {"mov dx,0x0", "MOV", "DX,00h"},
        {"mov eax,0x12345678", "MOV", "EAX,12345678h"},
        {"shl ax,1", "SHL", "AX,1"},
        {"ret", "RET", ""},
        {"rep movsb", "REP MOVSB", ""},
        {"rep lock movsb", "REP LOCK MOVSB", ""},
        {"cs or ax,0x240a", "CS OR", "AX,240Ah"},
        {"o32 loop 0x100", "O32 LOOP", "100h"},
        {"es", "ES", ""},
        {"lock inc word [bx]", "LOCK INC", "Word Ptr [BX]"},
        {"mov byte [bx+si-0x2],0xff", "MOV", "Byte Ptr [BX+SI-02h],0FFh"},
        {"mov al,[cs:bx+si-0x2]", "MOV", "AL,CS:[BX+SI-02h]"},
        {"call [es:0x20]", "CALL", "ES:[20h]"},
        {"add word [bx],byte -0x1", "ADD", "Word Ptr [BX],Byte -01h"},
        {"push byte +0x7f", "PUSH", "Byte +7Fh"},
        {"fld dword [bx]", "FLD", "DWord Ptr [BX]"},
        {"fld qword [bx]", "FLD", "QWord Ptr [BX]"},
        {"fld tword [bx]", "FLD", "TByte Ptr [BX]"},
        {"fadd to st1", "FADD", "TO ST(1)"},
        {"fcmove st7", "FCMOVE", "ST(7)"},
        {"jmp far [0x6e]", "JMP", "DWord Ptr [6Eh]"},
        {"call dword far [bx]", "CALL", "FWord Ptr [BX]"},
        {"call 0x2:0x0", "CALL", "02h:00h"},
        {"jmp short 0x108", "JMP", "Short 108h"},
        {"jz near 0x100", "JZ", "Near Ptr 100h"},
        {"movaps xmm0,oword [bx]", "MOVAPS", "XMM0,OWord Ptr [BX]"},
        {"mov word [dword eax+eax+0x78000000],0x3456", "MOV", "Word Ptr [DWord EAX+EAX+78000000h],3456h"},
        {"mov eax,cr0", "MOV", "EAX,CR0"},
        {"int1", "INT1", ""},
    };
    for (const text_case& c : cases) {
        std::string mnemonic, operands;
        vx4list::translate_instruction(c.text, nullptr, mnemonic, operands);
        EXPECT_EQ(mnemonic, c.mnemonic) << c.text;
        EXPECT_EQ(operands, c.operands) << c.text;
    }
}

TEST(InstructionText, TellsWhereTheBranchNumberStands)
{
    for (const char* text : {"loop 0x100,ecx", "jmp short 0x100", "o32 loop 0x100"}) {
        const std::optional<vx4list::branch_operand> branch = vx4list::find_branch(text);
        ASSERT_TRUE(branch) << text;
        std::string mnemonic, operands;
        vx4list::text_range number;
        vx4list::translate_instruction(text, &*branch, mnemonic, operands, &number);
        // The range counts within the translated operands and its end is exclusive: 6 to 10 in
        // "Short 100h", 0 to 4 in "100h,ECX".
        EXPECT_EQ(operands.substr(number.begin, number.end - number.begin), "100h") << text;
    }
}

struct branch_case {
    const char* text;
    bool branch;
    bool call;
    uint64_t value;
};

TEST(InstructionText, FindsNearBranchesOnly)
{
    // The operand has to be a plain number; a segment:offset pair, a register or a memory operand
    // gives no branch. The mnemonic must match as a whole, or jmpe would pass for jmp.
    const branch_case cases[] = {
        {"call 0x121", true, true, 0x121},
        {"jmp short 0x119", true, false, 0x119},
        {"jmp 0x15a", true, false, 0x15a},
        {"jz near 0x12e", true, false, 0x12e},
        {"jnz 0x105", true, false, 0x105},
        {"jcxz 0x119", true, false, 0x119},
        {"jecxz 0x119", true, false, 0x119},
        {"loope 0x105", true, false, 0x105},
        {"loopne 0x105", true, false, 0x105},
        {"loopnz 0x105", true, false, 0x105},
        {"loopz 0x105", true, false, 0x105},
        {"loop 0x105,ecx", true, false, 0x105},
        {"o32 loop 0x105", true, false, 0x105},
        {"call dword 0x100", true, true, 0x100},
        {"call 0x1234:0x5678", false, false, 0},
        {"call far [bx]", false, false, 0},
        {"jmp [bx]", false, false, 0},
        {"call word [bx+si+0x4]", false, false, 0},
        {"jmp ax", false, false, 0},
        {"mov ax,0x105", false, false, 0},
        {"jmpe 0x105", false, false, 0},
        {"ret", false, false, 0},
    };
    for (const branch_case& c : cases) {
        const std::optional<vx4list::branch_operand> b = vx4list::find_branch(c.text);
        EXPECT_EQ(b.has_value(), c.branch) << c.text;
        // Rows without a branch hold mere fillers in call and value, so those are not compared.
        if (b && c.branch) {
            EXPECT_EQ(b->call, c.call) << c.text;
            EXPECT_EQ(b->value, c.value) << c.text;
        }
    }
}

TEST(InstructionText, SixteenBitTargetsAreTheNearestAddress)
{
    vx4list::branch_operand b;
    // Inside the first 64 KiB the printed number is the target.
    b.value = 0x105;
    EXPECT_EQ(vx4list::branch_target(b, 0x108), 0x105u);
    // Beyond it, the target keeps its distance from the branch.
    b.value = 0x9343;  // ndisasm's number for a jump 7000h ahead of 12343h
    // 9343h and 19343h share their low 16 bits; the first is 9000h away from 12343h, the second
    // only 7000h.
    EXPECT_EQ(vx4list::branch_target(b, 0x12343), 0x19343u);
    b.value = 0xa343;  // and for one 8000h back
    // A343h and 1A343h are both 8000h away; the tie goes to the lower one.
    EXPECT_EQ(vx4list::branch_target(b, 0x12343), 0xa343u);
    b.value = 0x22c5;  // and for one 80h back from 12345h
    EXPECT_EQ(vx4list::branch_target(b, 0x12345), 0x122c5u);
    // A jump that wraps below address 0 has no address in the listing.
    b.value = 0xff85;
    // The nearest match is FF85h - 10000h = -7Bh, which is below zero.
    EXPECT_EQ(vx4list::branch_target(b, 0x103), std::nullopt);
    // A 32-bit operand's number is the target as it stands.
    b.wide = true;
    b.value = 0x105;
    // The 16-bit rule would give 20105h here.
    EXPECT_EQ(vx4list::branch_target(b, 0x20000), 0x105u);
}

TEST(InstructionText, ReadsBothKindsOfLine)
{
    vx4list::disasm_line line;
    ASSERT_TRUE(vx4list::parse_disasm_line("00000132  66C7060000785634  mov dword [0x0],0x12345678", line));
    EXPECT_FALSE(line.continuation);
    EXPECT_EQ(line.address, 0x132u);
    EXPECT_EQ(line.bytes, "66C7060000785634");
    EXPECT_EQ(line.text, "mov dword [0x0],0x12345678");
    // The eight bytes above fill their column, so the ninth, 12h, follows on a line with neither
    // address nor text.
    ASSERT_TRUE(vx4list::parse_disasm_line("         -12", line));
    EXPECT_TRUE(line.continuation);
    EXPECT_EQ(line.bytes, "12");
    ASSERT_TRUE(vx4list::parse_disasm_line("10000000000  E8FDFF            call 0x0", line));
    EXPECT_EQ(line.address, 0x10000000000u);
    // These lines lack a part, have an odd number of digits, a wrong digit, lower-case bytes or
    // the wrong indent, or are ndisasm's note about skipped bytes.
    for (const char* bad : {"", "garbage", "00000100", "00000100  E8F", "00000100  E8FDFF", "0000010G  90  nop",
                            "   12", "   -1", "00000100  e8fdff  call 0x0", "00000005  skipping 0x3 bytes"})
        EXPECT_FALSE(vx4list::parse_disasm_line(bad, line)) << bad;
}

}  // namespace
