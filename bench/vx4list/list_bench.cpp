// The listing of 960 KiB of program bytes against ndisasm alone on the
// same bytes, both run as programs in pairs, one after the other.  The
// program is an MZ file of fifteen 64 KiB code segments: the entry calls
// each segment's own main routine far, through a relocated segment word,
// and each main routine calls the segment's routines near, so the walk
// reaches the code as it would in a real program; between the routines
// stand texts and word tables.  `straight:1` lists the same file with -L,
// every byte from the first decoded as code.  Counters:
//   list_s, ndisasm_s  the median time of each
//   ratio_to_ndisasm   the median of the pairs' ratios, vx4list over
//                      ndisasm (the goal: at most 0.5); ratio_min and
//                      ratio_max their spread
//   list_peak_kb       vx4list's peak memory, from a run of its own
//   labels             the labels in the listing
// The scale run lists 8 and 64 MiB of straight code without a branch
// target (ns_per_byte_<size>, peak_kb_<size>, and ratio_to_ndisasm_<size>
// from one pair).  It stops at 64 MiB: ndisasm alone takes some 20 s there,
// and 512 MiB would take minutes and write some 12 GiB of listing.
// Run: build/bin/vx4list_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/paired_runs.h"
#include "bench/support/process_run.h"
#include "bench/support/scale_files.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/program_bytes.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t image_size = 960 * 1024;

// One routine's instructions as a 16-bit compiler leaves them: moves,
// arithmetic, stack work, DOS calls, short jumps over the next
// instruction, a loop; then RET, and after it a text or a word table.
void add_routine(std::string& b, test_support::random_words& rng)
{
    auto byte = [&](unsigned v) { b += static_cast<char>(v & 0xFF); };
    auto word = [&](unsigned v) {
        byte(v);
        byte(v >> 8);
    };
    const std::string texts[] = {"Press any key to continue$", "File not found\r\n$", "Copyright (C) 1991$",
                                 "Insufficient memory$", "Usage: PROG [options] file$"};
    const unsigned count = 20 + rng() % 40;
    for (unsigned i = 0; i < count; ++i) {
        switch (rng() % 12) {
        case 0: byte(0xB8 + rng() % 8); word(rng()); break;                  // mov r16,imm
        case 1: byte(0x8B); byte(0x46 + 8 * (rng() % 8)); byte(rng()); break; // mov r16,[bp+d8]
        case 2: byte(0x89); byte(0x86 + 8 * (rng() % 8)); word(rng()); break; // mov [bp+d16],r16
        case 3: byte(0x03); byte(0xC0 + rng() % 64); break;                   // add r16,r16
        case 4: byte(0x50 + rng() % 8); byte(0x58 + rng() % 8); break;        // push, pop
        case 5: byte(0xB4); byte(0x09); byte(0xCD); byte(0x21); break;        // mov ah,9 / int 21h
        case 6: byte(0x3D); word(rng()); break;                               // cmp ax,imm
        case 7: byte(0xA1); word(rng()); break;                               // mov ax,[imm]
        case 8: byte(0xC7); byte(0x06); word(rng()); word(rng()); break;      // mov word [imm],imm
        case 9: byte(0x70 + rng() % 16); byte(1); byte(0x40 + rng() % 16); break;  // jcc over an inc
        case 10: byte(0xB9); word(4); byte(0x40 + rng() % 8); byte(0xE2); byte(0xFD); break;  // a loop
        default: byte(0x2E); byte(0x8B); byte(0x1E); word(rng()); break;      // mov bx,cs:[imm]
        }
    }
    byte(0xC3);
    if (rng() % 2)
        b += texts[rng() % std::size(texts)];
    else
        for (int n = 0; n < 8; ++n)
            word(0x100 + rng() % 0x4000);
}

// The MZ file: header, relocation table, and the image of `segments`
// segments of 64 KiB.
std::string walked_program(unsigned segments, uint32_t seed)
{
    test_support::random_words rng(seed);
    std::string image;
    std::vector<uint32_t> relocated;
    for (unsigned k = 0; k < segments; ++k) {
        std::string seg;
        auto byte = [&](unsigned v) { seg += static_cast<char>(v & 0xFF); };
        // The main routine: far calls (segment 0 only), then near calls to
        // the routines, whose places are known once they are laid out.
        const unsigned routines = 220;
        if (k == 0)
            for (unsigned other = 1; other < segments; ++other) {
                byte(0x9A), byte(0), byte(0);
                relocated.push_back(static_cast<uint32_t>(seg.size()));
                byte(other * 0x1000), byte(other * 0x1000 >> 8);
            }
        const size_t calls_at = seg.size();
        seg.append(routines * 3, '\0');
        if (k == 0)
            byte(0xB8), byte(0x00), byte(0x4C), byte(0xCD), byte(0x21);
        else
            byte(0xCB);
        std::vector<size_t> starts;
        while (starts.size() < routines && seg.size() < 0xFF00) {
            starts.push_back(seg.size());
            add_routine(seg, rng);
        }
        for (size_t i = 0; i < routines; ++i) {
            const size_t at = calls_at + 3 * i;
            const size_t target = i < starts.size() ? starts[i] : starts.back();
            const auto rel = static_cast<uint16_t>(target - (at + 3));
            seg[at] = static_cast<char>(0xE8);
            seg[at + 1] = static_cast<char>(rel & 0xFF);
            seg[at + 2] = static_cast<char>(rel >> 8);
        }
        seg.resize(0x10000, '\0');
        image += seg;
    }
    std::string header(32 + 4 * relocated.size(), '\0');
    header.resize((header.size() + 15) / 16 * 16, '\0');
    auto put = [&](size_t at, unsigned v) {
        header[at] = static_cast<char>(v & 0xFF);
        header[at + 1] = static_cast<char>(v >> 8 & 0xFF);
    };
    const size_t size = header.size() + image.size();
    put(0, 0x5A4D);
    put(2, static_cast<unsigned>(size % 512));
    put(4, static_cast<unsigned>((size + 511) / 512));
    put(6, static_cast<unsigned>(relocated.size()));
    put(8, static_cast<unsigned>(header.size() / 16));
    put(0x18, 0x20);
    for (size_t i = 0; i < relocated.size(); ++i) {
        put(0x20 + 4 * i, relocated[i]);
        put(0x22 + 4 * i, 0);
    }
    return header + image;
}

size_t count_labels(const fs::path& listing)
{
    std::ifstream f(listing);
    size_t n = 0;
    for (std::string line; std::getline(f, line);)
        n += line.starts_with("L");
    return n;
}

void BM_ListingAgainstNdisasm(benchmark::State& state)
{
    const bool straight = state.range(0) != 0;
    // The current directory while the benchmark runs.
    const test_support::scratch_dir dir(true, "vx4list_bench");
    {
        const std::string file = walked_program(image_size >> 16, 7);
        dir.write("BIG.EXE", file);
        // ndisasm reads the same program bytes: the image without the header.
        dir.write("IMAGE.BIN", file.substr(file.size() - image_size));
    }

    const std::vector<std::string> ndisasm_argv{"ndisasm", "-b", "16", "IMAGE.BIN"};
    std::vector<std::string> list_argv{VX4LIST_PROGRAM, "big"};
    if (straight)
        list_argv.push_back("-L");
    bench_support::paired_runs pairs;
    for (auto _ : state) {
        fs::remove("BIG.DIS");
        const bench_support::process_run plain = bench_support::run_process(ndisasm_argv);
        const bench_support::process_run list = bench_support::run_process(list_argv);
        if (!plain.ok() || !list.ok()) {
            state.SkipWithError("a program failed (is ndisasm on PATH?)");
            break;
        }
        state.SetIterationTime(list.seconds);
        pairs.add(list.seconds, plain.seconds);
    }
    if (!pairs.empty() && fs::exists("BIG.DIS")) {
        bench_support::set_counters(state, pairs.summary(), "list", "ndisasm", "ratio_to_ndisasm");
        state.counters["labels"] = static_cast<double>(count_labels("BIG.DIS"));
        state.counters["listing_mb"] = static_cast<double>(fs::file_size("BIG.DIS")) / (1024.0 * 1024.0);
        fs::remove("BIG.DIS");
        bench_support::process_options watched;
        watched.watch_memory = true;
        const bench_support::process_run measured = bench_support::run_process(list_argv, watched);
        if (measured.ok())
            state.counters["list_peak_kb"] = static_cast<double>(measured.peak_kb);
    }
}

BENCHMARK(BM_ListingAgainstNdisasm)
    ->ArgName("straight")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// Straight code: moves, arithmetic, stack work and DOS calls, no branch and
// no text, so that the listing has no label.
std::string straight_code(size_t size, uint32_t seed)
{
    test_support::random_words rng(seed);
    std::string b;
    auto byte = [&](unsigned v) { b += static_cast<char>(v & 0xFF); };
    while (b.size() < size) {
        switch (rng() % 6) {
        case 0: byte(0xB8 + rng() % 8); byte(rng()); byte(rng()); break;        // mov r16,imm
        case 1: byte(0x8B); byte(0x46 + 8 * (rng() % 8)); byte(rng()); break;   // mov r16,[bp+d8]
        case 2: byte(0x03); byte(0xC0 + rng() % 64); break;                     // add r16,r16
        case 3: byte(0x50 + rng() % 8); byte(0x58 + rng() % 8); break;          // push, pop
        case 4: byte(0xB4); byte(0x09); byte(0xCD); byte(0x21); break;          // mov ah,9 / int 21h
        default: byte(0xC7); byte(0x06); for (int i = 0; i < 4; ++i) byte(rng()); break;  // mov word [imm],imm
        }
    }
    b.resize(size);
    return b;
}

void BM_ScaleStraightCode(benchmark::State& state)
{
    const test_support::scratch_dir scratch(false, "vx4list_scale_bench");
    const fs::path& dir = scratch.path();
    bench_support::process_options in_dir;
    in_dir.dir = dir;
    bench_support::process_options watched = in_dir;
    watched.watch_memory = true;
    // One 1 MiB chunk over and over: an instruction cut at a chunk's end
    // only decodes differently, and the benchmark holds no large buffer
    // while vx4list runs.
    const std::string chunk = straight_code(size_t{1} << 20, 11);
    for (auto _ : state) {
        double total = 0;
        for (const uint64_t size : {uint64_t{8} << 20, uint64_t{64} << 20}) {
            if (!bench_support::write_repeated(dir / "BIG.COM", chunk, size)) {
                state.SkipWithError("cannot write the input");
                return;
            }
            const bench_support::process_run plain =
                bench_support::run_process({"ndisasm", "-b", "16", "-o", "0x100", "BIG.COM"}, in_dir);
            const bench_support::process_run list = bench_support::run_process({VX4LIST_PROGRAM, "big"}, watched);
            if (!plain.ok() || !list.ok()) {
                state.SkipWithError("a program failed (is ndisasm on PATH?)");
                return;
            }
            total += list.seconds;
            const std::string mib = std::to_string(size >> 20) + "MiB";
            state.counters["ns_per_byte_" + mib] = list.seconds / static_cast<double>(size) * 1e9;
            state.counters["peak_kb_" + mib] = static_cast<double>(list.peak_kb);
            state.counters["ratio_to_ndisasm_" + mib] = list.seconds / plain.seconds;
            state.counters["labels_" + mib] = static_cast<double>(count_labels(dir / "BIG.DIS"));
            fs::remove(dir / "BIG.DIS");
            fs::remove(dir / "BIG.COM");
        }
        state.SetIterationTime(total);
    }
}

BENCHMARK(BM_ScaleStraightCode)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
