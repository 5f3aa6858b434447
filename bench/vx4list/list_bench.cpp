// The listing of 960 KiB of program bytes (a COM image without a header,
// listed from 100h) against ndisasm alone on the same file, both run as
// programs in pairs, one after the other.  Counters:
//   list_s, ndisasm_s  the median time of each
//   ratio_to_ndisasm   the median of the pairs' ratios, vx4list over
//                      ndisasm (the goal: at most 2); ratio_min and
//                      ratio_max their spread
//   list_peak_kb       vx4list's peak memory, from a run of its own
//   labels             the labels in the listing
// The program-like bytes hold code with calls, jumps and loops, texts and
// tables.  The second case lists as many bytes of straight code without a
// branch: the peak memory stays where the labels put it, not where the
// size of the listing would.
// The scale run lists 8 and 64 MiB of straight code without a branch
// target (ns_per_byte_<size>, peak_kb_<size>, and ratio_to_ndisasm_<size>
// from one pair).  It stops at 64 MiB: ndisasm alone takes some 20 s there,
// and 512 MiB would take minutes and write some 12 GiB of listing and
// spool.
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

// Instructions as a 16-bit compiler leaves them: moves, arithmetic, stack
// work, DOS calls, near calls and jumps forward and back, loops; between
// the routines texts and word tables.
std::string program_like(size_t size, bool branches, uint32_t seed)
{
    test_support::random_words rng(seed);
    std::string b;
    auto byte = [&](unsigned v) { b += static_cast<char>(v & 0xFF); };
    auto word = [&](unsigned v) {
        byte(v);
        byte(v >> 8);
    };
    auto rel16 = [&](int distance) { word(static_cast<unsigned>(distance)); };
    const std::string texts[] = {"Press any key to continue$", "File not found\r\n$", "Copyright (C) 1991$",
                                 "Insufficient memory$", "Usage: PROG [options] file$"};
    while (b.size() < size) {
        switch (rng() % 16) {
        case 0: byte(0xB8 + rng() % 8); word(rng()); break;                  // mov r16,imm
        case 1: byte(0x8B); byte(0x46 + 8 * (rng() % 8)); byte(rng()); break; // mov r16,[bp+d8]
        case 2: byte(0x89); byte(0x86 + 8 * (rng() % 8)); word(rng()); break; // mov [bp+d16],r16
        case 3: byte(0x03); byte(0xC0 + rng() % 64); break;                   // add r16,r16
        case 4: byte(0x50 + rng() % 8); byte(0x58 + rng() % 8); break;        // push, pop
        case 5: byte(0xB4); byte(0x09); byte(0xCD); byte(0x21); break;        // mov ah,9 / int 21h
        case 6: byte(0x3D); word(rng()); break;                               // cmp ax,imm
        case 7: byte(0xA1); word(rng()); break;                               // mov ax,[imm]
        case 8: byte(0xC7); byte(0x06); word(rng()); word(rng()); break;      // mov word [imm],imm
        case 9:
        case 10:
            if (branches) {
                byte(0x70 + rng() % 16);                                      // jcc short
                byte(static_cast<unsigned>(static_cast<int>(rng() % 120) - 60));
            } else {
                byte(0x90);
            }
            break;
        case 11:
            if (branches) {
                byte(0xE8);                                                   // call near
                rel16(static_cast<int>(rng() % 8000) - 4000);
            } else {
                byte(0x40 + rng() % 16);
            }
            break;
        case 12:
            if (branches) {
                byte(rng() % 2 ? 0xE9 : 0xE2);                                // jmp near / loop
                if (static_cast<unsigned char>(b.back()) == 0xE9)
                    rel16(static_cast<int>(rng() % 2000) - 1000);
                else
                    byte(0xF0 + rng() % 16);
            } else {
                byte(0xF8);
            }
            break;
        case 13: byte(0xC3); break;                                           // ret
        case 14:
            if (rng() % 4 == 0)
                b += texts[rng() % std::size(texts)];
            else
                byte(0x2E);
            break;
        default:
            if (rng() % 8 == 0)
                for (int n = 0; n < 8; ++n)
                    word(0x100 + rng() % 0x4000);                             // a word table
            else
                byte(0x87), byte(0xC0 + rng() % 64);                          // xchg
            break;
        }
    }
    b.resize(size);
    return b;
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
    const bool branches = state.range(0) != 0;
    // The current directory while the benchmark runs.
    const test_support::scratch_dir dir(true, "vx4list_bench");
    dir.write("BIG.COM", program_like(image_size, branches, 7));

    const std::vector<std::string> ndisasm_argv{"ndisasm", "-b", "16", "-o", "0x100", "BIG.COM"};
    const std::vector<std::string> list_argv{VX4LIST_PROGRAM, "big"};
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
    ->ArgName("branches")
    ->Arg(1)
    ->Arg(0)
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
