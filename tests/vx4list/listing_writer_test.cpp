// Both passes over disassembler lines made up for the case: labels,
// procedures, DB lines and texts, and lines that must stay short.
#include <gtest/gtest.h>

#include <cstdio>

#include "branch_targets.h"
#include "first_pass.h"
#include "listing_writer.h"
#include "statement_line.h"
#include "tests/support/run_program.h"

namespace {

using test_support::visible;

// A disassembler line: the address, the bytes and the text.
std::string line(uint64_t address, const std::string& bytes, const std::string& text)
{
    // Copies ndisasm's columns: eight digits of address, two blanks, then the bytes padded to 18
    // characters, so that the text starts at column 28 counted from 0. Longer byte strings are
    // followed by a single blank.
    char head[32];
    std::snprintf(head, sizeof head, "%08llX  ", static_cast<unsigned long long>(address));
    std::string l = head + bytes;
    l.append(bytes.size() < 18 ? 18 - bytes.size() : 1, ' ');
    return l + text;
}

// The undecodable bytes of `text` from `address` on, one line each.
std::vector<std::string> db_lines(uint64_t address, const std::string& bytes)
{
    std::vector<std::string> lines;
    for (char byte : bytes) {
        // Without the unsigned step a byte such as 0x8F could be negative where char is signed,
        // and would print as FFFFFF8F instead of 8F.
        const auto b = static_cast<unsigned char>(byte);
        char hex[3], text[16];
        std::snprintf(hex, sizeof hex, "%02X", b);
        std::snprintf(text, sizeof text, "db 0x%02x", b);
        lines.push_back(line(address++, hex, text));
    }
    return lines;
}

// Keeps a refusal by the first pass apart from a listing that merely came out empty; tests assert
// scanned before they compare the text.
struct listed {
    bool scanned = false;
    std::string text;
};

// Both passes over `lines`, which cover `count` bytes from `first`.
listed list(const std::vector<std::string>& lines, uint64_t first, uint64_t count)
{
    // The two passes share these targets and the records: the first pass fills both, then the
    // targets are frozen and the writer works from them. Labels cannot be placed in one go, since
    // a branch may refer back to a statement already passed.
    vx4list::branch_targets targets;
    std::string records;
    vx4list::first_pass pass(targets, first, count, records);
    listed result;
    // A refused line ends the run at once with scanned still false, as does a failed finish, which
    // is where a stretch that was not filled shows up.
    for (const std::string& l : lines)
        if (!pass.add_line(l))
            return result;
    if (!pass.finish())
        return result;
    result.scanned = true;
    targets.freeze();
    vx4list::listing_writer writer(targets, result.text);
    // Takes the records apart at their newlines. Each record must end with one, since the next
    // start is computed as end + 1.
    for (size_t at = 0, end; at < records.size(); at = end + 1) {
        end = records.find('\n', at);
        EXPECT_TRUE(writer.add_record(records.substr(at, end - at))) << records.substr(at, end - at);
    }
    // Has to follow the last record, and the text is complete only after it.
    writer.finish();
    return result;
}

// The first vector is taken by value, so the caller's lines stay unchanged and calls can be
// nested.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ListingWriter, LabelsStandOnTheStatementsBranchesGoTo)
{
    // The calls to 0x107 and 0x100 each bring a ;Procedure line, while 0x103 and 0x108 are only
    // jumped to and get just a label. 0x100 is reached by a loop and a call, yet gets one label
    // and one marker. The sizes 3, 2, 2, 1, 2 and 3 add up to the 13 bytes given as the count.
    const listed l = list({line(0x100, "E80400", "call 0x107"), line(0x103, "EBFE", "jmp short 0x103"),
                           line(0x105, "7401", "jz 0x108"), line(0x107, "C3", "ret"),
                           line(0x108, "E2F6", "loop 0x100"), line(0x10A, "E8F3FF", "call 0x100")},
                          0x100, 13);
    ASSERT_TRUE(l.scanned);
    EXPECT_EQ(visible(l.text), visible(";Procedure\n"
                                       "L00100:\t\tCALL\tL00107\t\t\t;00100 E80400\n"
                                       "L00103:\t\tJMP\tShort L00103\t\t;00103 EBFE\n"
                                       "\t\tJZ\tL00108\t\t\t;00105 7401\n"
                                       ";Procedure\n"
                                       "L00107:\t\tRET\t\t\t\t;00107 C3\n"
                                       "L00108:\t\tLOOP\tL00100\t\t\t;00108 E2F6\n"
                                       "\t\tCALL\tL00100\t\t\t;0010A E8F3FF\n"));
}

TEST(ListingWriter, TargetsOutsideTheStretchOrInsideAnInstructionStayNumbers)
{
    // 0x109 lies inside the mov; 0x20 and 0x200 outside the stretch.
    const listed l = list({line(0x100, "EB06", "jmp short 0x108"), line(0x102, "E81BFF", "call 0x20"),
                           line(0x105, "E9F800", "jmp 0x200"), line(0x108, "B83412", "mov ax,0x1234"),
                           line(0x10B, "EBFC", "jmp short 0x109")},
                          0x100, 13);
    ASSERT_TRUE(l.scanned);
    EXPECT_EQ(visible(l.text), visible("\t\tJMP\tShort L00108\t\t;00100 EB06\n"
                                       "\t\tCALL\t20h\t\t\t;00102 E81BFF\n"
                                       "\t\tJMP\t200h\t\t\t;00105 E9F800\n"
                                       "L00108:\t\tMOV\tAX,1234h\t\t;00108 B83412\n"
                                       "\t\tJMP\tShort 109h\t\t;0010B EBFC\n"));
}

TEST(ListingWriter, UndecodableBytesBecomeDbLinesAndTexts)
{
    // Seven printable bytes are too few for a text; nine make one, with
    // its quote written twice; a ';' is never part of a text.
    const listed l = list(join(join(db_lines(0x100, "abcdefg\x8f"), db_lines(0x108, "It's a t;")),
                               db_lines(0x111, "exttexttext")),
                          0x100, 0x1C);
    ASSERT_TRUE(l.scanned);
    // DB lines show their byte after the address, but a text line has the address alone.
    EXPECT_EQ(visible(l.text), visible("\t\tDB\t61h\t\t\t;00100 61\n"
                                       "\t\tDB\t62h\t\t\t;00101 62\n"
                                       "\t\tDB\t63h\t\t\t;00102 63\n"
                                       "\t\tDB\t64h\t\t\t;00103 64\n"
                                       "\t\tDB\t65h\t\t\t;00104 65\n"
                                       "\t\tDB\t66h\t\t\t;00105 66\n"
                                       "\t\tDB\t67h\t\t\t;00106 67\n"
                                       "\t\tDB\t8Fh\t\t\t;00107 8F\n"
                                       "\t\tDB\t'It''s a t'\t\t;00108\n"
                                       "\t\tDB\t3Bh\t\t\t;00110 3B\n"
                                       "\t\tDB\t'exttexttext'\t\t;00111\n"));
}

TEST(ListingWriter, LongTextsAreSplitAndLabelsCutThem)
{
    // A jump into the text at 0x128 gives it a label there; the part
    // before it goes on as text however short.
    const listed l = list(join({line(0xFE, "EB28", "jmp short 0x128")}, db_lines(0x100, std::string(48, 'x'))),
                          0xFE, 50);
    ASSERT_TRUE(l.scanned);
    EXPECT_EQ(visible(l.text), visible("\t\tJMP\tShort L00128\t\t;000FE EB28\n"
                                       "\t\tDB\t'" + std::string(32, 'x') + "'\t;00100\n"
                                       "\t\tDB\t'" + std::string(8, 'x') + "'\t\t;00120\n"
                                       "L00128:\t\tDB\t'" + std::string(8, 'x') + "'\t\t;00128\n"));
}

TEST(ListingWriter, ContinuationLinesAddBytes)
{
    // The first line carries eight bytes and the continuation a ninth, so the next instruction
    // must start at 0x109. The first pass would refuse the nop if the ninth byte were not counted.
    const listed l = list({line(0x100, "66C7060000785634", "mov dword [0x0],0x12345678"), "         -12",
                           line(0x109, "90", "nop")},
                          0x100, 10);
    ASSERT_TRUE(l.scanned);
    EXPECT_EQ(visible(l.text), visible("\t\tMOV\tDWord Ptr [00h],12345678h\t;00100 66C706000078563412\n"
                                       "\t\tNOP\t\t\t\t;00109 90\n"));
}

TEST(ListingWriter, LinesStayWithinTheCrossReferencersWindow)
{
    // Many bytes lose their bytes column; an absurdly long text is cut,
    // leaving room for its label, and the address comment always stays.
    const std::string many(70, '2');
    const std::string wide = "mov ax," + std::string(300, 'a');
    const listed l = list({line(0x100, many, "es nop"), line(0x123, "B80000", wide),
                           line(0x126, "EBFB", "jmp short 0x123")},
                          0x100, 40);
    // The sizes 35, 3 and 2 make up the 40 bytes of the stretch.
    ASSERT_TRUE(l.scanned);
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < l.text.size(); at = end + 1) {
        end = l.text.find('\n', at);
        lines.push_back(l.text.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\t\tES NOP\t\t\t\t;00100");
    // The long line is cut to exactly the limit, not merely below it, so no room is wasted.
    EXPECT_EQ(lines[1].size(), vx4list::max_line_length);
    EXPECT_TRUE(lines[1].starts_with("L00123:\t\tMOV\tAX,AAAA")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("\t;00123")) << lines[1];
}

TEST(ListingWriter, SecondPassRefusesWhatIsNoRecord)
{
    vx4list::branch_targets targets;
    // No targets are added before the freeze, so each refusal comes from the form of the record.
    targets.freeze();
    std::string out;
    vx4list::listing_writer writer(targets, out);
    // The records fail in different places: nothing at all, an unknown first letter, a missing or
    // non-hexadecimal address, an unexpected second field, a value above FF, and a missing value.
    for (const char* bad : {"", "X100\tline", "S\tline", "SZZ\tline", "B100\tQ\tJMP", "D100\t1FF", "D100"})
        EXPECT_FALSE(writer.add_record(bad)) << bad;
    // Refused records must leave no partial line behind.
    EXPECT_EQ(out, "");
}

TEST(ListingWriter, FirstPassRefusesLinesThatDoNotCoverTheStretch)
{
    // A stretch is accepted only if its lines start at the given address, follow one another
    // without a break and end exactly at the count.
    EXPECT_FALSE(list({line(0x101, "90", "nop")}, 0x100, 1).scanned);                             // wrong start
    EXPECT_FALSE(list({line(0x100, "90", "nop")}, 0x100, 2).scanned);                             // too few bytes
    EXPECT_FALSE(list({line(0x100, "9090", "nop")}, 0x100, 1).scanned);                           // too many
    // The two lines do add up to the two bytes asked for, so only the check of the second address,
    // which should be 0x101, can refuse them.
    EXPECT_FALSE(list({line(0x100, "90", "nop"), line(0x100, "90", "nop")}, 0x100, 2).scanned);   // a gap or repeat
    EXPECT_FALSE(list({"         -90"}, 0x100, 1).scanned);                                       // nothing to continue
    EXPECT_FALSE(list({"not a line"}, 0x100, 1).scanned);
}

}  // namespace
