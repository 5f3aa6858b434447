// The listing of 960 KiB of program bytes (a COM image without a header,
// listed from 100h) against ndisasm alone on the same file, both run as
// programs in one benchmark run.  Counters:
//   list_s, ndisasm_s  the time of each
//   ratio_to_ndisasm   vx4list's time over ndisasm's (the goal: at most 2)
//   list_rss_mb        vx4list's peak memory
//   labels             the labels in the listing
// The program-like bytes hold code with calls, jumps and loops, texts and
// tables.  The second case lists as many bytes of straight code without a
// branch: the peak memory stays where the labels put it, not where the
// size of the listing would.
// Run: build/bin/vx4list_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/process_run.h"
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
    const fs::path dir = fs::temp_directory_path() / "vx4list_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    {
        const std::string bytes = program_like(image_size, branches, 7);
        std::ofstream("BIG.COM", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    double list_seconds = 0;
    double ndisasm_seconds = 0;
    double rss = 0;
    for (auto _ : state) {
        fs::remove("BIG.DIS");
        const bench_support::process_run plain =
            bench_support::run_process({"ndisasm", "-b", "16", "-o", "0x100", "BIG.COM"});
        const bench_support::process_run list = bench_support::run_process({VX4LIST_PROGRAM, "big"});
        if (!plain.ok() || !list.ok()) {
            state.SkipWithError("a program failed (is ndisasm on PATH?)");
            break;
        }
        state.SetIterationTime(list.seconds);
        list_seconds += list.seconds;
        ndisasm_seconds += plain.seconds;
        rss = std::max(rss, list.max_rss_mb);
    }
    if (state.iterations() > 0 && fs::exists("BIG.DIS")) {
        state.counters["list_s"] = list_seconds / static_cast<double>(state.iterations());
        state.counters["ndisasm_s"] = ndisasm_seconds / static_cast<double>(state.iterations());
        state.counters["ratio_to_ndisasm"] = ndisasm_seconds > 0 ? list_seconds / ndisasm_seconds : 0;
        state.counters["list_rss_mb"] = rss;
        state.counters["labels"] = static_cast<double>(count_labels("BIG.DIS"));
        state.counters["listing_mb"] = static_cast<double>(fs::file_size("BIG.DIS")) / (1024.0 * 1024.0);
    }
    fs::current_path(old);
    fs::remove_all(dir);
}

BENCHMARK(BM_ListingAgainstNdisasm)
    ->ArgName("branches")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
