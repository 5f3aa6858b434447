// Programs assembled here with NASM that interleave code and data: the
// walk lists what the code reaches as instructions and the rest as data,
// texts as quoted DB, labels on their targets, and the listing assembles
// back (with the shipped preamble) into exactly the program's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "list_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/mz_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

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
        db 8Bh, 0C3h                ; code: mov ax,bx with the other one
        db 03h, 0D8h                ; code: add bx,ax likewise
        add ax, strict word 5       ; a long immediate where a short one fits
        jz near .out                ; a near jump where a short one fits
        mov al, [byte bx+0]
.out:   ret
after:  db "Bytes after the last routine: no code reaches them", 0
hidden: mov al, 9                   ; reached only through -C
        ret
)";

// What NASM's own listing of `source` says of each source line that made
// bytes: where they begin, their bytes in hex, and whether the line is an
// instruction (not DB, DW or TIMES, or a DB commented "code:").
struct source_row {
    uint32_t address = 0;  // from the section's start
    std::string bytes;
    bool code = false;
};

std::vector<source_row> nasm_rows(const std::string& source)
{
    test_support::scratch_dir dir;
    dir.write("in.asm", source);
    test_support::child_options nasm;
    nasm.argv = {"nasm", "-f", "bin", "-l", "in.lst", "-o", "in.bin", "in.asm"};
    nasm.dir = dir.path().string();
    EXPECT_EQ(test_support::run_child(nasm).status, 0);
    std::vector<std::string> lines;
    for (std::istringstream in(source); !in.eof();) {
        std::string line;
        std::getline(in, line);
        lines.push_back(line);
    }
    std::vector<source_row> rows;
    int last_number = 0;
    std::istringstream listing(test_support::read_file(dir.path() / "in.lst"));
    for (std::string row; std::getline(listing, row);) {
        std::istringstream words(row);
        int number = 0;
        std::string address, bytes;
        if (!(words >> number >> address >> bytes) || address.size() != 8 ||
            address.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            continue;
        // Relocatable values stand in brackets, a line goes on after '-',
        // and TIMES shows its count as <rep Nh>.
        size_t repeat = 1;
        if (const size_t rep = bytes.find("<rep"); rep != std::string::npos) {
            std::string count;
            words >> count;
            repeat = std::stoul(count, nullptr, 16);
            bytes.resize(rep);
        }
        std::string hex;
        for (char c : bytes)
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += c;
        std::string all;
        for (size_t i = 0; i < repeat; ++i)
            all += hex;
        const std::string& text = lines.at(static_cast<size_t>(number - 1));
        std::string statement = text.substr(text.find(':') == std::string::npos ? 0 : text.find(':') + 1);
        std::istringstream first(statement);
        std::string word;
        first >> word;
        // A DB line whose comment begins "code:" holds an instruction
        // that NASM would write otherwise.
        const bool code = (word != "db" && word != "dw" && word != "times") ||
                          text.find("; code:") != std::string::npos;
        if (number == last_number && !rows.empty()) {
            rows.back().bytes += all;  // the same line goes on
            continue;
        }
        last_number = number;
        rows.push_back({static_cast<uint32_t>(std::stoul(address, nullptr, 16)), all, code});
    }
    return rows;
}

// Every instruction of the source is listed as that instruction, at its
// address with its bytes; no instruction stands where the source has data;
// every code label stands on an instruction; every text of eight or more
// characters is a quoted DB.
void expect_as_the_source_says(const std::string& source, const std::string& program, const std::string& listing,
                               uint32_t origin)
{
    const std::vector<source_row> rows = nasm_rows(source);
    ASSERT_FALSE(rows.empty());
    std::map<uint32_t, const list_test::statement*> at;
    const std::vector<list_test::statement> all = list_test::statements(listing);
    for (const list_test::statement& s : all)
        if (s.addressed)
            at[s.address] = &s;
    std::set<uint32_t> instructions;
    for (const source_row& r : rows) {
        if (!r.code)
            continue;
        instructions.insert(origin + r.address);
        const auto it = at.find(origin + r.address);
        ASSERT_NE(it, at.end()) << std::hex << origin + r.address << "\n" << listing;
        // The program's own bytes there (a test may have patched NASM's).
        std::string hex;
        for (size_t i = 0; i < r.bytes.size() / 2; ++i) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", static_cast<uint8_t>(program.at(r.address + i)));
            hex += two;
        }
        EXPECT_EQ(it->second->bytes, hex) << it->second->line;
    }
    for (const list_test::statement& s : all) {
        if (!s.addressed)
            continue;  // ORG
        const bool instruction = s.mnemonic != "DB" && s.mnemonic != "DW";
        if (instruction || s.label.starts_with("L")) {
            EXPECT_TRUE(instructions.count(s.address)) << s.line;
        }
    }
    std::regex text(R"(db\s+"([^"]{8,})\$?")");
    for (std::sregex_iterator m(source.begin(), source.end(), text), end; m != end; ++m) {
        const std::string quoted = (*m)[1].str().substr(0, 48);
        EXPECT_NE(listing.find("DB\t\"" + quoted), std::string::npos) << quoted;
    }
}

TEST(ListWalk, ComProgramRoundTripsWithCodeAndDataApart)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const std::string program = assemble(com_source);
    ASSERT_FALSE(program.empty());
    const std::string listing = list("PROG.COM", program);

    EXPECT_EQ(assemble(listing, preamble), program) << listing;
    // With the entry point that only -C gives, every instruction is reached.
    const size_t hidden = program.find("\xB0\x09\xC3");
    ASSERT_NE(hidden, std::string::npos);
    char entry[16];
    std::snprintf(entry, sizeof entry, "-C%zX", 0x100 + hidden);
    expect_as_the_source_says(com_source, program, list("PROG.COM", program, {entry}), 0x100);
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
    expect_as_the_source_says(mz_image_source, image, listing, 0);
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

    // A part's branches to statements left out keep their numbers, so
    // the part assembles on its own into its bytes.
    const size_t main_at = program.find("\xBA\x02\x01");
    ASSERT_NE(main_at, std::string::npos);
    char from[16], to[16];
    std::snprintf(from, sizeof from, "-B%zX", 0x100 + main_at);
    std::snprintf(to, sizeof to, "-E%zX", 0x100 + main_at + 0x1B);
    const std::string cut = list("PROG.COM", program, {from, to});
    EXPECT_EQ(assemble(cut, preamble), program.substr(main_at, 0x1C)) << cut;

    const std::string moved = list("PROG.COM", program, {"-HP7C00"});
    EXPECT_NE(moved.find(";Program entry point\nL07C00:"), std::string::npos);
    EXPECT_EQ(assemble(moved, preamble).size(), program.size());
}

// A program as NASM builds it, with every register-to-register form of
// ADD, OR, ADC, SBB, AND, SUB, XOR, CMP and MOV between other instructions
// and in a loop, turned round: each of those instructions takes the other
// direction bit, as other assemblers write them.  It round-trips with at
// most 1 % of its instructions as DB.
TEST(ListWalk, OtherDirectionBitNeedsNoDb)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH";
    const char* const ops[] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp", "mov"};
    const char* const regs[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di",
                                "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
    std::string source = "bits 16\norg 100h\n        mov cx, 2\nagain:\n";
    for (const char* op : ops)
        for (int size = 0; size < 2; ++size)
            for (int a = 0; a < 8; ++a) {
                source += std::string("        ") + op + " " + regs[size * 8 + a] + ", " +
                          regs[size * 8 + (a + 3) % 8] + "\n";
                source += "        push ax\n        mov si, [bx+4]\n        pop ax\n";
            }
    source += "        dec cx\n        jnz near again\n        mov ax, 4C00h\n        int 21h\n";
    std::string program = assemble(source);
    ASSERT_FALSE(program.empty());
    size_t turned = 0, instructions = 0;
    for (const source_row& r : nasm_rows(source)) {
        ++instructions;
        const auto op = static_cast<uint8_t>(program[r.address]);
        const bool family = (op < 0x40 && (op & 7) < 2) || op == 0x88 || op == 0x89;
        const auto modrm = static_cast<uint8_t>(program[r.address + 1]);
        if (r.bytes.size() != 4 || !family || modrm < 0xC0)
            continue;
        program[r.address] = static_cast<char>(op | 2);
        program[r.address + 1] = static_cast<char>(0xC0 | (modrm & 7) << 3 | (modrm >> 3 & 7));
        ++turned;
    }
    ASSERT_EQ(turned, 9u * 16u);
    const std::string listing = list("PROG.COM", program);
    EXPECT_EQ(assemble(listing, preamble), program) << listing;
    EXPECT_LE(count_mnemonic(listing, "DB") * 100, instructions) << listing;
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

namespace {

// An MZ file whose last bytes lie past the image its header describes (an
// overlay): the listing says how many, and assembles back into the image.
TEST(ListWalk, BytesAfterTheImageAreCountedNotListed)
{
    test_support::mz_file mz;
    mz.image = std::string("\xB4\x4C\xCD\x21", 4);
    const std::string listing = list("PROG.EXE", mz.bytes() + std::string(0x123, '\x5A'));
    EXPECT_NE(listing.find(";- The file holds 123h bytes after the load image, which are not listed.\n"),
              std::string::npos) << listing;
    EXPECT_EQ(assemble(listing, preamble), mz.image) << listing;
}

}  // namespace
