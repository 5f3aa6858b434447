// An input that shrinks while it is read: the programs read what is still
// there, take the missing rest as the end of the file, and end as the
// shortened file makes them end, never crashing or waiting for ever.
//
// The programs that pause on a key are paused on a terminal while the file
// is cut, so the cut falls at a known point; the others have it cut by a
// second thread while they run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "robust_fixtures.h"
#include "tests/support/program_bytes.h"
#include "tests/support/pty_session.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

using namespace robust_test;

namespace {

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs `program` on a terminal, pauses its report once `shown` appears (a
// key typed ahead pauses it at its first line), cuts `file` to `size`
// bytes, and lets it go on; what the screen showed.
std::string cut_while_paused(const test_support::scratch_dir& dir, const char* program,
                             const std::vector<std::string>& args, const std::string& shown,
                             const std::string& file, uint64_t size, bool type_ahead = true)
{
    test_support::pty_session tty(program, args, dir.path().string());
    if (type_ahead)
        tty.send("a");
    EXPECT_TRUE(tty.wait_for_output(shown));
    EXPECT_TRUE(tty.wait_for_key_mode(true));
    if (!type_ahead)
        tty.send("a");
    tty.drain(300);
    std::filesystem::resize_file(dir.path() / file, size);
    tty.send("b");
    tty.drain(0);
    EXPECT_EQ(tty.wait_exit(), 0);
    return tty.screen();
}

TEST(ShrinkingFile, DataListingEndsWhereTheFileNowEnds)
{
    test_support::scratch_dir dir;
    dir.write("PROG.BIN", test_support::program_like(40000, 7, test_support::program_mix::plain));
    const std::string screen = cut_while_paused(dir, "vx4data", {"prog.bin"}, "_DATA", "PROG.BIN", 100);
    EXPECT_TRUE(ends_with(screen, "\n\n_DATA\tENDS\n\tEND\n")) << screen.substr(screen.size() - 200);
    // The window read before the cut is listed; nothing after it.
    EXPECT_EQ(screen.find(";04000"), std::string::npos);
}

TEST(ShrinkingFile, ComparisonEndsWhereTheShortenedFileEnds)
{
    test_support::scratch_dir dir;
    // Rows enough to fill the terminal many times: it is still running
    // when the key comes.
    std::string a = test_support::program_like(4 << 20, 11, test_support::program_mix::plain);
    std::string b = a;
    for (size_t at = 500; at < b.size(); at += 1000)
        b[at] = static_cast<char>(b[at] ^ 0x55);
    dir.write("A.COM", a);
    dir.write("B.COM", b);
    const std::string screen = cut_while_paused(dir, "vx4comp", {"a.com", "b.com"}, "Address1", "B.COM", 100, false);
    // Rows up to where the windows already held, then the end of file 2;
    // both files were as long when they were opened, so no "shorter" line.
    EXPECT_NE(screen.find("  2F4h"), std::string::npos);
    EXPECT_EQ(screen.find("3FFDDCh"), std::string::npos) << "rows past the cut";
    EXPECT_EQ(screen.find("shorter"), std::string::npos);
}

TEST(ShrinkingFile, HeaderReportReadsTheCutTableAsFF)
{
    test_support::scratch_dir dir;
    test_support::mz_file exe;
    for (uint16_t i = 0; i < 3000; ++i)
        exe.relocs.emplace_back(static_cast<uint16_t>(i / 100), static_cast<uint16_t>(i * 2));
    exe.header_paras = static_cast<uint16_t>((0x1C + 4 * 3000 + 15) / 16);
    exe.image = std::string(4096, '\x90');
    dir.write("PROG.EXE", exe.bytes());
    const std::string screen = cut_while_paused(dir, "vx4hdr", {"prog"}, "Disassembler Utilities\n\n", "PROG.EXE", 64);
    EXPECT_NE(screen.find("Program                     = PROG.EXE"), std::string::npos);
}

// Cuts `file` to `size` bytes a moment after the run has started.
std::thread cut_soon(const std::filesystem::path& file, uint64_t size)
{
    return std::thread([file, size] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::filesystem::resize_file(file, size);
    });
}

TEST(ShrinkingFile, CrossReferenceOfWhatWasRead)
{
    test_support::scratch_dir dir;
    std::string listing;
    char line[64];
    for (int i = 0; i < 200000; ++i) {
        snprintf(line, sizeof line, "LABEL%d:\tNOP\t;%05X 90\n", i % 5000, i);
        listing += line;
    }
    dir.write("PROG.DIS", listing);
    std::thread cutter = cut_soon(dir.path() / "PROG.DIS", 1000);
    test_support::run_limits limits;
    limits.timeout_ms = 30000;
    const test_support::program_run run =
        test_support::run_program_in(dir.path().string(), "vx4xref", {"prog"}, {}, limits);
    cutter.join();
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, opening_of("vx4xref").err);
    EXPECT_TRUE(ends_with(run.out, "\n\nWriting to File: PROG.XRF\n"));
    EXPECT_EQ(run.files.at("PROG.XRF").rfind("Vornex 486 (TM) - Cross-Reference : PROG.XRF", 0), 0u);
}

TEST(ShrinkingFile, ListingWholeOrRefusedWithoutAListing)
{
    test_support::scratch_dir dir;
    dir.write("PROG.COM", test_support::program_like(60000, 3, test_support::program_mix::plain));
    std::thread cutter = cut_soon(dir.path() / "PROG.COM", 1000);
    test_support::run_limits limits;
    limits.timeout_ms = 30000;
    const test_support::program_run run =
        test_support::run_program_in(dir.path().string(), "vx4list", {"prog.com"}, {}, limits);
    cutter.join();
    EXPECT_FALSE(run.timed_out);
    if (run.status == 0) {
        // Read before the cut: a listing of the bytes read once.
        EXPECT_EQ(run.err, opening_of("vx4list").err);
        EXPECT_EQ(run.files.at("PROG.DIS").rfind(";---", 0), 0u);
    } else {
        // The image could no longer be read whole.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, opening_of("vx4list").err + err_prefix + "Can't open input file: PROG.COM\n");
        EXPECT_EQ(run.files.count("PROG.DIS"), 0u);
    }
}

}  // namespace
