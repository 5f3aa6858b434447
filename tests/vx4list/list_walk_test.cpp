// Programs assembled here with NASM that interleave code and data: the
// walk lists what the code reaches as instructions and the rest as data,
// texts as quoted DB, labels on their targets, and the listing assembles
// back (with the shipped preamble) into exactly the program's bytes.
#include <gtest/gtest.h>

#include <cstdio>

#include "list_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/mz_builder.h"
#include "tests/support/run_program.h"

namespace {

using list_test::assemble;
using list_test::preamble;

std::string list(const std::string& name, const std::string& bytes, const std::vector<std::string>& options = {})
{
    std::vector<std::string> args{name};
    args.insert(args.end(), options.begin(), options.end());
    const test_support::program_run run = test_support::run_program("vx4list", args, test_support::file_map{{name, bytes}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, list_test::banner);
    return run.files.count("PROG.DIS") ? run.files.at("PROG.DIS") : "";
}

// The statements' lines whose mnemonic is `mnemonic`.
size_t count_mnemonic(const std::string& listing, const std::string& mnemonic)
{
    size_t n = 0;
    for (const list_test::statement& s : list_test::statements(listing))
        n += s.mnemonic == mnemonic;
    return n;
}

const char* const com_source = R"(
        bits 16
        org 100h
start:  jmp short main
title:  db "A text the walk passes over$"
table:  dw one, two, three
main:   mov dx, title
        mov ah, 09h
        int 21h
        mov bx, 2
        call word [cs:bx+table]     ; a call table read through CS
        call sub_near
        mov cx, 3
.again: loop .again
        mov ax, 4C00h
        int 21h                     ; the end of the program
words:  dw 0100h, 0200h, 0300h, 0400h, 0500h
        times 20 db 0
one:    mov al, 1
        ret
two:    mov al, 2
        ret
three:  mov al, 3
        ret
sub_near:
        mov ax, bx                  ; NASM's direction bit
        db 8Bh, 0C3h                ; mov ax,bx with the other one
        db 03h, 0D8h                ; add bx,ax likewise
        add ax, strict word 5       ; a long immediate where a short one fits
        jz near .out                ; a near jump where a short one fits
        mov al, [byte bx+0]
.out:   ret
after:  db "Bytes after the last routine: no code reaches them", 0
hidden: mov al, 9                   ; reached only through -C
        ret
)";

TEST(ListWalk, ComProgramRoundTripsWithCodeAndDataApart)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const std::string program = assemble(com_source);
    ASSERT_FALSE(program.empty());
    const std::string listing = list("PROG.COM", program);

    EXPECT_EQ(assemble(listing, preamble), program) << listing;
    // Every text a quoted DB, and no label inside one.
    EXPECT_NE(listing.find("DB\t\"A text the walk passes over$\""), std::string::npos) << listing;
    EXPECT_NE(listing.find("DB\t\"Bytes after the last routine: no code reaches th\""), std::string::npos);
    // The routines reached only through the table are code, with labels.
    for (const char* line : {"MOV\tAL,01h", "MOV\tAL,02h", "MOV\tAL,03h"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
    EXPECT_NE(listing.find(";Procedure\nL"), std::string::npos);
    EXPECT_NE(listing.find(";Program entry point\nL00100:"), std::string::npos);
    EXPECT_NE(listing.find("MOVR\tAX,BX"), std::string::npos);
    EXPECT_NE(listing.find("ADDR\tBX,AX"), std::string::npos);
    EXPECT_NE(listing.find("ADD\tAX,Word 05h"), std::string::npos);
    EXPECT_NE(listing.find("JZ\tNear L"), std::string::npos);
    // Code labels stand on instructions, data labels on data the code
    // names by its address.
    EXPECT_NE(listing.find("MOV\tDX,Offset X00102"), std::string::npos) << listing;
    for (const list_test::statement& s : list_test::statements(listing)) {
        if (s.label.starts_with("L")) {
            EXPECT_NE(s.mnemonic, "DB") << s.line;
        }
        if (s.label.starts_with("X")) {
            EXPECT_TRUE(s.mnemonic == "DB" || s.mnemonic == "DW") << s.line;
        }
    }
}

// An MZ program: the entry point is not the first byte, and a routine in
// another segment is reached only through a far call whose segment word
// the header relocates.
const char* const mz_image_source = R"(
        bits 16
        org 0
data:   db "Text in the data segment$"
        times 16 - ($ - $$) % 16 db 0
entry:  mov ax, 1
        call 0:far_part - far_seg   ; patched below to the far segment
        mov ax, 4C00h
        int 21h
        times 16 - ($ - $$) % 16 db 90h
far_seg:
far_part:
        mov dx, 7
        retf
)";

TEST(ListWalk, MzProgramFollowsARelocatedFarCall)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    std::string image = assemble(mz_image_source);
    ASSERT_EQ(image.size(), 52u);
    // The far segment begins at paragraph 3 of the image.
    image[0x20 + 3 + 3] = 3;
    image[0x20 + 3 + 4] = 0;
    test_support::mz_file mz;
    mz.init_cs = 2;
    mz.init_ip = 0;
    mz.relocs = {{0x0002, 0x0006}};
    mz.image = image;
    const std::string listing = list("PROG.EXE", mz.bytes());

    EXPECT_EQ(assemble(listing, preamble), image) << listing;
    EXPECT_NE(listing.find(";Program entry point\nL00020:\t\tMOV\tAX,01h"), std::string::npos) << listing;
    EXPECT_NE(listing.find(";Procedure\nL00030:\t\tMOV\tDX,07h"), std::string::npos) << listing;
    EXPECT_NE(listing.find("DB\t\"Text in the data segment$\""), std::string::npos);
}

// Options: -C adds an entry point, -L lists straight from the first byte,
// -B and -E cut the listing, -HP sets the origin.
TEST(ListWalk, Options)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const std::string program = assemble(com_source);
    const std::string walked = list("PROG.COM", program);
    const size_t hidden = program.find("\xB0\x09\xC3");
    ASSERT_NE(hidden, std::string::npos);
    char entry[16];
    std::snprintf(entry, sizeof entry, "-C%zX", 0x100 + hidden);
    const std::string more = list("PROG.COM", program, {entry});
    const std::string straight = list("PROG.COM", program, {"-L"});
    EXPECT_EQ(walked.find("MOV\tAL,09h"), std::string::npos);
    EXPECT_NE(more.find(":\t\tMOV\tAL,09h"), std::string::npos) << more;
    EXPECT_EQ(assemble(more, preamble), program);
    EXPECT_EQ(assemble(straight, preamble), program) << straight;
    // The straight listing decodes the text as instructions.
    EXPECT_EQ(straight.find("\"A text the walk passes over$\""), std::string::npos);

    const std::string part = list("PROG.COM", program, {"-B102", "-E11F"});
    EXPECT_NE(part.find("disassembly of 00102h to 0011Fh"), std::string::npos);
    EXPECT_NE(part.find("\t\tORG\t102h\n"), std::string::npos);

    const std::string moved = list("PROG.COM", program, {"-HP7C00"});
    EXPECT_NE(moved.find(";Program entry point\nL07C00:"), std::string::npos);
    EXPECT_EQ(assemble(moved, preamble).size(), program.size());
}

// A program whose register-to-register instructions all take the other
// direction bit round-trips with no instruction written as DB.
TEST(ListWalk, OtherDirectionBitNeedsNoDb)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    std::string source = "bits 16\norg 100h\n";
    int n = 0;
    for (int op = 0; op < 9; ++op)
        for (int r = 0; r < 8; ++r, ++n) {
            const int base = op == 8 ? 0x8A : op * 8 + 2;
            char line[64];
            std::snprintf(line, sizeof line, "db %d, %d\n", base + (n % 2), 0xC0 + r * 8 + (7 - r));
            source += line;
        }
    source += "mov ax, 4C00h\nint 21h\n";
    const std::string program = assemble(source);
    ASSERT_FALSE(program.empty());
    const std::string listing = list("PROG.COM", program);
    EXPECT_EQ(assemble(listing, preamble), program) << listing;
    EXPECT_EQ(count_mnemonic(listing, "DB"), 0u) << listing;
}

TEST(ListWalk, WindowsProgramListsOnlyTheStub)
{
    test_support::mz_file mz;
    mz.header_paras = 4;
    mz.reloc_table_offset = 0x40;
    mz.image = std::string("\x0E\x1F\xB4\x4C\xCD\x21", 6);
    std::string bytes = mz.bytes();
    bytes.resize(0x80, '\0');
    bytes[0x3C] = static_cast<char>(0x80);
    bytes += std::string("PE\0\0", 4) + std::string(60, '\0');
    const std::string listing = list("PROG.EXE", bytes);
    EXPECT_NE(listing.find(";- Only the DOS stub is listed: the rest of the file is a PE program.\n"),
              std::string::npos) << listing;
    EXPECT_NE(listing.find("disassembly of 00000h to 00005h"), std::string::npos) << listing;
}

}  // namespace
