// Listings assembled back with NASM (MASM syntax package) give exactly the
// bytes of their region: every mode, with and without runs, with labels of
// all three kinds, with regions cut by -B and -E, across window seams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "data_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/mz_builder.h"
#include "tests/support/named_case.h"
#include "tests/support/program_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/file_bytes.h"

using test_support::program_like;
using test_support::program_mix;
using test_support::visible;

namespace {

// Label options of all three kinds spread over [from, to) in the user's numbering.
std::vector<std::string> labels(uint32_t from, uint32_t to, uint32_t step)
{
    std::vector<std::string> args;
    const char kinds[] = {'W', 'X', 'Y'};
    int k = 0;
    // The counter has already been raised when the gap is worked out, so the gaps are step + 1, +
    // 2, + 3, + 4, + 0 and so on. From 100h with step 37 the labels are W100, X126 and Y14D. The
    // changing gap puts labels on odd and even addresses alike.
    for (uint32_t at = from; at < to; at += step + static_cast<uint32_t>(k % 5)) {
        char word[16];
        std::snprintf(word, sizeof word, "-%c%X", kinds[k++ % 3], at);
        args.push_back(word);
    }
    return args;
}

// The listing as NASM takes it: no framing lines, no comments, an `equ`
// for every Offset name that no label defines, and an origin that gives
// each label the address its name says.
std::string nasm_source(const std::string& listing, uint32_t origin)
{
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The listing has four framing lines above its items and four below. With fewer than eight
    // lines there is no complete frame, and the result is an empty source.
    if (lines.size() < 8)
        return "";
    std::set<std::string> defined, used;
    std::string body;
    // Writing i + 4 < size instead of i < size - 4 keeps the unsigned arithmetic from wrapping
    // round.
    for (size_t i = 4; i + 4 < lines.size(); ++i) {
        std::string line = lines[i];
        bool quoted = false;
        // A semicolon between quotes belongs to a text and must stay; the first one outside them
        // begins the comment. The scan can simply switch at each quote because the listing writes
        // a quote byte as 22h, never inside a text.
        for (size_t c = 0; c < line.size(); ++c) {
            if (line[c] == '"')
                quoted = !quoted;
            else if (line[c] == ';' && !quoted) {
                line.resize(c);
                break;
            }
        }
        // Lines without a label begin with a blank, so a name in the first column is a definition.
        // It ends at the first space or tab, as either may follow it depending on -T.
        if (!line.empty() && line[0] != ' ' && line[0] != '\t')
            defined.insert(line.substr(0, line.find_first_of(" \t")));
        // "Offset " is seven characters long and the name is X with five digits, so "Offset
        // X01234" yields X01234.
        if (size_t at = line.find("Offset X"); at != std::string::npos)
            used.insert(line.substr(at + 7, 6));
        body += line + "\n";
    }
    std::string source = "%use masm\norg " + std::to_string(origin) + "\n";
    // The set gives each name one equ, and names that a label defines are passed over because NASM
    // rejects a second definition. X0A678 becomes "X0A678 equ 00A678h"; the added 0 makes sure
    // that the number begins with a digit. A W label at the same address does not define the X
    // name, which still gets its equ.
    for (const std::string& name : used)
        if (!defined.count(name))
            source += name + " equ 0" + name.substr(1) + "h\n";
    return source + body;
}

struct trip_case : test_support::named_case {
    std::string file;
    std::vector<std::string> args;
    uint32_t from, to;  // the region in file offsets
    uint32_t org;       // the user's address of its first byte
};

using DataRoundTrip = test_support::case_table<trip_case>;

TEST_P(DataRoundTrip, AssemblesToTheRegionsBytes)
{
    if (!test_support::find_on_path("nasm"))
        GTEST_SKIP() << "nasm is not on PATH: the round trip needs NASM 2.16 (Debian package nasm)";
    const trip_case& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "FILE.BIN");
    test_support::program_run run = test_support::run_program("vx4data", args, {{"FILE.BIN", c.file}});
    ASSERT_EQ(run.status, 0) << run.out;

    test_support::scratch_dir dir;
    dir.write("list.asm", nasm_source(run.out, c.org));
    test_support::child_options nasm;
    nasm.argv = {"nasm", "-f", "bin", "-o", "list.bin", "list.asm"};
    nasm.dir = dir.path().string();
    ASSERT_EQ(test_support::run_child(nasm).status, 0) << "nasm failed on the listing:\n" << run.out;
    std::string bytes = test_support::read_file(dir.path() / "list.bin");
    // The region is half-open: the byte at c.to is not part of it.
    const std::string region = c.file.substr(c.from, c.to - c.from);
    // Sizes are compared first, so a lost or extra byte is reported as such. The contents are then
    // compared as one truth value, which keeps thousands of raw bytes out of the message.
    ASSERT_EQ(bytes.size(), region.size());
    EXPECT_TRUE(bytes == region) << "the assembled bytes differ from the region";
}

const std::string small = program_like(6000, 1, program_mix::awkward);
// At 50,000 bytes this spans more than three input windows of 16,383 bytes.
const std::string large = program_like(50000, 2, program_mix::awkward);

// The options of b go after those of a, and that order counts: in mz_origin_after_labels the
// labels must be read before -HP100.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string mz_file(const std::string& image)
{
    test_support::mz_file f;
    // Four paragraphs are 64 bytes, the 64 in the from and to values of the MZ rows.
    f.header_paras = 4;
    f.image = image;
    return f.bytes();
}

const std::string mz_prog = mz_file(program_like(9000, 3, program_mix::awkward));

// The offsets follow from the options. In region_cut, -B333 less the origin 100h is 233h; -E1233
// names the last byte, so the end is 1233h - 100h + 1 = 1134h. The window seam row works the same
// way: 40FFh gives 3FFFh and 80FFh gives 8000h. For -DS10 the segment begins 10h * 16 = 100h bytes
// into the image, after the 64 bytes of header, and its addresses count from 0.
INSTANTIATE_TEST_SUITE_P(
    Listings, DataRoundTrip,
    ::testing::Values(
        trip_case{"mode_0", small, {}, 0, 6000, 0x100},
        trip_case{"mode_0_no_dups", small, {"-D"}, 0, 6000, 0x100},
        trip_case{"mode_1", small, {"-A1"}, 0, 6000, 0x100},
        trip_case{"mode_2", small, {"-A2"}, 0, 6000, 0x100},
        trip_case{"mode_3", small, {"-A3", "-T3"}, 0, 6000, 0x100},
        trip_case{"mode_4", small, {"-A4", "-T0"}, 0, 6000, 0x100},
        trip_case{"labels_mode_0", small, labels(0x100, 0x1800, 37), 0, 6000, 0x100},
        trip_case{"labels_mode_0_no_dups", small, with({"-D"}, labels(0x105, 0x1800, 23)), 0, 6000, 0x100},
        trip_case{"labels_mode_1", small, with({"-A1"}, labels(0x100, 0x1800, 41)), 0, 6000, 0x100},
        trip_case{"labels_mode_2", small, with({"-A2"}, labels(0x101, 0x1800, 29)), 0, 6000, 0x100},
        trip_case{"labels_mode_3", small, with({"-A3"}, labels(0x100, 0x1800, 31)), 0, 6000, 0x100},
        trip_case{"labels_mode_4", small, with({"-A4"}, labels(0x100, 0x1800, 43)), 0, 6000, 0x100},
        trip_case{"region_cut", small, with({"-B333", "-E1233"}, labels(0x400, 0x1000, 53)), 0x233, 0x1134,
                  0x333},
        trip_case{"region_cut_mode_2", small, {"-B334", "-E1233", "-A2"}, 0x234, 0x1134, 0x334},
        trip_case{"large_file", large, {}, 0, 50000, 0x100},
        trip_case{"large_file_labels", large, labels(0x100, 50000, 211), 0, 50000, 0x100},
        trip_case{"large_file_from_window_seam", large, {"-B40FF", "-E80FF", "-D"}, 0x3FFF, 0x8000, 0x40FF},
        trip_case{"mz_data_segment", mz_prog, with({"-DS10"}, labels(0x20, 0x2000, 101)), 64 + 0x100,
                  64 + 9000, 0},
        trip_case{"mz_origin_after_labels", mz_prog, with(labels(0x0, 0x2000, 97), {"-HP100", "-A1"}), 64,
                  64 + 9000, 0x100}),
    test_support::case_name);

}  // namespace
