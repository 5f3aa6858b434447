// A program assembled here with NASM, with jumps forward and back, calls,
// loops, targets inside instructions, undecodable bytes and a text: each
// statement is one of ndisasm's instructions at its address, labels stand
// on their targets, and the cross-reference lists every use of each.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "list_fixtures.h"
#include "tests/support/mz_builder.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/file_bytes.h"

using test_support::visible;

namespace {

// Feeds one small program through the lister and checks the result against independent evidence:
// NASM's bytes, ndisasm's decoding, and addresses worked out by hand. The suite assembles this
// text once, every test then lists those bytes afresh, and the parsed statements are compared by
// address. The expected addresses in the tests are literals, so changing the length of any line
// here shifts every later one: the text at 135h takes 34 + 3 = 37 bytes, which puts far_on at
// 15Ah, and the 200 NOPs from 16Eh put the jump back at 236h.
const char* const source = R"(
        bits 16
        org 100h
start:  call setup                 ; forward near call
        jmp short main             ; forward short jump
again:  dec cx                     ; the target of loops back
        jnz again
        loop again
        loope again
        loopne again
        jcxz main
        a32 loop again
        jecxz main
        jmp near far_on
main:   call setup                 ; a second call of the same routine
        mov ax, 4C00h
        int 21h
setup:  push bp
        mov bp, sp
        jmp short .done
        db 8Fh, 0F8h               ; 8F with reg 7 cannot be decoded
        db 8Fh, 0F8h
.done:  pop bp
        ret
inner:  mov ax, 1234h              ; the jumps below land inside this mov
        jmp inner + 1
        jz near inner + 2
msg:    db "Hello, world! It's a text; really.", 13, 10, '$'
far_on: call far [bx]
        jmp 1234h:5678h
        jmp [bx]
        call word [bx+si+4]
        mov byte [es:bx+di-2], 0FFh
        call 0FFF0h                ; outside the program
        times 200 nop
        jmp again                  ; a near jump back over more than 127 bytes
        call setup
        jmp $                      ; a jump to itself
        db 0B8h, 01h               ; an instruction cut off by the end
)";

// The assembled program and its directory are static because the suite setup, which runs once,
// fills them for all tests.
class ListProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Returning here leaves program_ empty, which is what makes SetUp skip each test.
        if (!test_support::find_on_path("nasm") || !test_support::find_on_path("ndisasm"))
            return;
        dir_ = new test_support::scratch_dir();
        dir_->write("prog.asm", source);
        test_support::child_options nasm;
        nasm.argv = {"nasm", "-f", "bin", "-o", "PROG.COM", "prog.asm"};
        nasm.dir = dir_->path().string();
        // A failed assembly also leaves program_ empty, so the tests are skipped then too.
        if (test_support::run_child(nasm).status == 0)
            program_ = test_support::read_file(dir_->path() / "PROG.COM");
    }
    static void TearDownTestSuite()
    {
        // The pointer is still null when the tools were not found; deleting null does nothing.
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        if (program_.empty())
            GTEST_SKIP() << "nasm and ndisasm are needed on PATH (Debian package nasm)";
    }

    // The listing of the program as `name` with `options`.
    static std::string listing(const std::vector<std::string>& options = {}, const std::string& name = "PROG.COM",
                               const std::string& bytes = program_)
    {
        // The name has to keep the stem PROG, whatever its extension, because the result is looked
        // up as PROG.DIS. When that file is absent the caller gets an empty string.
        std::vector<std::string> args{name};
        args.insert(args.end(), options.begin(), options.end());
        const test_support::program_run run = test_support::run_program("vx4list", args, test_support::file_map{{name, bytes}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, list_test::banner);
        return run.files.count("PROG.DIS") ? run.files.at("PROG.DIS") : "";
    }

    // Pads to at least five upper-case hex digits, so 121h gives L00121.
    static std::string label_at(uint32_t address)
    {
        char name[16];
        std::snprintf(name, sizeof name, "L%05X", address);
        return name;
    }

    static test_support::scratch_dir* dir_;
    static std::string program_;
};

test_support::scratch_dir* ListProgram::dir_ = nullptr;
std::string ListProgram::program_;

TEST_F(ListProgram, EveryStatementIsAnInstructionAtItsAddress)
{
    const std::vector<list_test::statement> st = list_test::statements(listing());
    // The origin passed to ndisasm matches the source's ORG, so both sides count addresses from
    // 100h.
    const auto expected = list_test::ndisasm_instructions((dir_->path() / "PROG.COM").string(), {"-o", "0x100"});
    // This must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(st.size(), expected.size());
    for (size_t i = 0; i < st.size(); ++i) {
        EXPECT_EQ(st[i].address, expected[i].first) << st[i].line;
        // The bytes are held as hex text, two digits for each byte, hence the division.
        EXPECT_EQ(st[i].bytes.size() / 2, expected[i].second) << st[i].line;
        EXPECT_LE(st[i].line.size(), 198u);
    }
}

TEST_F(ListProgram, LabelsStandOnTheirTargets)
{
    const std::string text = listing();
    // Looking up an address that has no statement yields an empty one, so a missing line shows up
    // as a failed comparison.
    std::map<uint32_t, list_test::statement> at;
    std::set<uint32_t> procedures;
    for (const list_test::statement& s : list_test::statements(text)) {
        at[s.address] = s;
        if (s.after_procedure)
            procedures.insert(s.address);
        // A label is named after its own statement's address.
        if (!s.label.empty()) {
            EXPECT_EQ(s.label, label_at(s.address)) << s.line;
        }
    }
    // Every label used is defined on a statement.
    for (const auto& [label, uses] : list_test::label_uses(text))
        EXPECT_EQ(at[static_cast<uint32_t>(std::stoul(label.substr(1), nullptr, 16))].label, label);

    // In order: again, main, setup, .done, far_on and the jump to itself.
    for (uint32_t target : {0x105u, 0x119u, 0x121u, 0x12Au, 0x15Au, 0x23Cu})
        EXPECT_EQ(at[target].label, label_at(target));
    // All direct near calls inside the program go to setup, from 100h, 119h and 239h; the other
    // calls are indirect or lead outside.
    EXPECT_EQ(procedures, std::set<uint32_t>{0x121});
    EXPECT_EQ(at[0x100].operands, "L00121");
    EXPECT_EQ(at[0x103].operands, "Short L00119");
    // The a32 prefix makes ECX the counter. LOOP shows that as an extra operand, whereas JECXZ on
    // the next line has it in its mnemonic.
    EXPECT_EQ(at[0x110].mnemonic + " " + at[0x110].operands, "LOOP L00105,ECX");
    EXPECT_EQ(at[0x113].mnemonic + " " + at[0x113].operands, "JECXZ L00119");
    EXPECT_EQ(at[0x23C].operands, "Short L0023C");
    // From the end of this jump, 239h, back to 105h is 134h bytes, beyond a short jump's reach, so
    // no "Short" is expected.
    EXPECT_EQ(at[0x236].operands, "L00105");
    // Targets inside an instruction, or outside the program, stay numbers.
    EXPECT_EQ(at[0x12F].operands, "Short 12Dh");
    // The mov at inner occupies 12Ch to 12Eh, so inner + 1 and inner + 2 are not statement
    // addresses and cannot carry a label.
    EXPECT_EQ(at[0x131].operands, "Near Ptr 12Eh");
    EXPECT_EQ(at[0x16B].operands, "0FFF0h");
    // Far and indirect branches keep their operands.
    EXPECT_EQ(at[0x15A].operands, "DWord Ptr [BX]");
    EXPECT_EQ(at[0x15C].operands, "1234h:5678h");
    EXPECT_EQ(at[0x166].operands, "Byte Ptr ES:[BX+DI-02h],0FFh");
    // Undecodable bytes, also those of an instruction cut off at the end.
    for (uint32_t address : {0x126u, 0x128u})
        EXPECT_EQ(at[address].mnemonic + " " + at[address].operands, "DB 8Fh");
    // The two leftover bytes are expected as two statements of one byte each, at 23Eh and 23Fh.
    EXPECT_EQ(at[0x23E].operands + at[0x23F].operands, "0B8h01h");
}

TEST_F(ListProgram, CrossReferenceListsEveryUseOfEveryLabel)
{
    const std::string text = listing();
    const test_support::program_run xref = test_support::run_program("vx4xref", {"prog", "-T0"}, {{"PROG.DIS", text}});
    EXPECT_EQ(xref.status, 0);
    EXPECT_EQ(xref.err, test_support::opening_of("vx4xref").err);
    EXPECT_TRUE(list_test::only_progress_and_end(xref.out, "PROG.XRF")) << xref.out;
    const auto uses = list_test::label_uses(text);
    EXPECT_GE(uses.size(), 6u);
    // Comparing whole maps catches extra rows and addresses as well as missing ones.
    EXPECT_EQ(list_test::report_labels(xref.files.at("PROG.XRF")), uses);
    // The line break right after 00121 makes sure that no second address follows on that row.
    EXPECT_NE(xref.files.at("PROG.XRF").find("\nProcedure          00121\n"), std::string::npos);
}

TEST_F(ListProgram, StretchAndOriginOptions)
{
    // -B and -E cut the listing; branches out of the stretch keep numbers.
    const std::vector<list_test::statement> part = list_test::statements(listing({"-B121", "-E12B"}));
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(part.front().address, 0x121u);
    // The calls to setup, at 100h, 119h and 239h, all lie outside the stretch, so nothing listed
    // refers to 121h.
    EXPECT_EQ(part.front().label, "");
    // The ending address is inclusive: the one-byte ret at 12Bh is still listed, so the stretch
    // ends just before 12Ch.
    EXPECT_EQ(part.back().address + part.back().bytes.size() / 2, 0x12Cu);
    // Index 2 is the jump at 124h, after push and mov; its target 12Ah is inside the stretch and
    // keeps its label.
    EXPECT_EQ(part[2].operands, "Short L0012A");

    // -HP moves every address and label.
    const std::vector<list_test::statement> base = list_test::statements(listing());
    const std::vector<list_test::statement> moved = list_test::statements(listing({"-HP1000"}));
    ASSERT_EQ(base.size(), moved.size());
    for (size_t i = 0; i < base.size(); ++i) {
        // The origin moves from 100h to 1000h, a shift of F00h, which also turns L00121 into
        // L01021.
        EXPECT_EQ(moved[i].address, base[i].address + 0xF00);
        EXPECT_EQ(moved[i].label.empty(), base[i].label.empty());
    }
    EXPECT_EQ(moved[0].operands, "L01021");

    // As the image of an MZ file the same code is listed from 0.
    test_support::mz_file exe;
    exe.header_paras = 4;
    exe.image = program_;
    const std::vector<list_test::statement> image = list_test::statements(listing({}, "PROG.EXE", exe.bytes()));
    ASSERT_EQ(image.size(), base.size());
    // The origin is 0 here instead of 100h, so each address is 100h lower and setup becomes
    // L00021.
    for (size_t i = 0; i < base.size(); ++i)
        EXPECT_EQ(image[i].address + 0x100, base[i].address);
    EXPECT_EQ(image[0].operands, "L00021");
}

}  // namespace
