// The relocation listing of the largest possible table, 65535 items, each in
// a segment of its own, so the segment map holds 65535 members too: vx4hdr
// run as a program, its report on /dev/null, against `LC_ALL=C sort -k3` of
// that same report, run in pairs.  Counters:
//   hdr_s, sort_s   the median time of each
//   ratio_to_sort   the median of the pairs' ratios, vx4hdr over sort (the
//                   goal: at most 1); ratio_min and ratio_max their spread
//   hdr_peak_kb     vx4hdr's peak resident size, from a run of its own
// The scale run: vx4hdr reads the header, the relocation table and, for
// the contents and the segment tests, at most the first 1 MiB + 64 KiB of
// the load image, so what grows with the input is the relocation count.
// Tables of 1023, 8191 and 65535 items: the median time of each
// (hdr_s_<n>), the time per item over that of a run that lists none, -X
// (us_per_item_<n>), and the peak memory (peak_kb_<n>).  Then the largest table in files of 8, 64 and
// 512 MiB (the rest of the image a hole in the file): the time and the peak
// memory stay those of the table (hdr_s_<size>, peak_kb_<size>).
// Run: build/bin/vx4hdr_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/paired_runs.h"
#include "bench/support/process_run.h"
#include "bench/support/scale_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

void put16(std::string& s, size_t at, uint16_t w)
{
    s[at] = static_cast<char>(w & 0xFF);
    s[at + 1] = static_cast<char>(w >> 8);
}

// Item i is (segment i):0000 in reverse file order; the image holds, at
// each item's place, the word 1 so that the contents add one more segment.
std::string relocation_table(uint32_t items)
{
    const uint32_t header_paras = (0x1C + items * 4 + 15) / 16;
    const uint32_t header_size = header_paras * 16;
    std::string file(header_size + items * 16 + 16, '\0');
    const uint16_t words[14] = {0x5A4D, 0, 0, static_cast<uint16_t>(items), static_cast<uint16_t>(header_paras),
                                0, 0xFFFF, 0, 0x100, 0, 0, 0, 0x1C, 0};
    for (int i = 0; i < 14; ++i)
        put16(file, 2 * static_cast<size_t>(i), words[i]);
    for (uint32_t i = 0; i < items; ++i) {
        const uint16_t segment = static_cast<uint16_t>(items - 1 - i);
        put16(file, 0x1C + 4 * i, 0);
        put16(file, 0x1C + 4 * i + 2, segment);
        put16(file, header_size + uint32_t{segment} * 16, 1);
    }
    return file;
}

using test_support::write_file;

void BM_LargestRelocationListingAgainstSort(benchmark::State& state)
{
    const test_support::scratch_dir scratch(false, "vx4hdr_bench");
    const fs::path dir = scratch.path();
    write_file(dir / "BIG.EXE", relocation_table(0xFFFF));
    bench_support::process_options in_dir;
    in_dir.dir = dir;
    bench_support::process_options c_locale = in_dir;
    c_locale.extra_env = {"LC_ALL=C"};
    bench_support::process_options watched = in_dir;
    watched.watch_memory = true;

    // The report that sort is given, written by vx4hdr itself; that run
    // also measures the peak memory and puts both in the page cache.
    const bench_support::process_run first = bench_support::run_process({VX4HDR_PROGRAM, "big", "-Obig"}, watched);
    if (!first.ok() || !fs::exists(dir / "BIG.HDR")) {
        state.SkipWithError("vx4hdr failed");
        return;
    }
    const std::vector<std::string> sort_argv{"/usr/bin/sort", "-k3", "BIG.HDR"};
    const std::vector<std::string> hdr_argv{VX4HDR_PROGRAM, "big"};
    bench_support::run_process(sort_argv, c_locale);

    bench_support::paired_runs pairs;
    for (auto _ : state) {
        const bench_support::process_run hdr = bench_support::run_process(hdr_argv, in_dir);
        const bench_support::process_run sorted = bench_support::run_process(sort_argv, c_locale);
        if (!hdr.ok() || !sorted.ok()) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(hdr.seconds);
        pairs.add(hdr.seconds, sorted.seconds);
    }
    if (!pairs.empty())
        bench_support::set_counters(state, pairs.summary(), "hdr", "sort", "ratio_to_sort");
    state.counters["hdr_peak_kb"] = static_cast<double>(first.peak_kb);
    state.counters["report_bytes"] = static_cast<double>(fs::file_size(dir / "BIG.HDR"));
}

BENCHMARK(BM_LargestRelocationListingAgainstSort)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

// The median time of seven runs of vx4hdr on BIG.EXE in `dir` (after one
// that puts the file in the page cache), and the peak memory of a run of
// its own; the time is negative when a run failed.
struct hdr_runs {
    double seconds = -1;
    long peak_kb = 0;
};

hdr_runs time_hdr(const fs::path& dir, const std::vector<std::string>& options = {})
{
    std::vector<std::string> argv{VX4HDR_PROGRAM, "big"};
    argv.insert(argv.end(), options.begin(), options.end());
    bench_support::process_options in_dir;
    in_dir.dir = dir;
    bench_support::process_options watched = in_dir;
    watched.watch_memory = true;
    hdr_runs r;
    const bench_support::process_run first = bench_support::run_process(argv, watched);
    if (!first.ok())
        return r;
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const bench_support::process_run run = bench_support::run_process(argv, in_dir);
        if (!run.ok())
            return r;
        times.push_back(run.seconds);
    }
    r.seconds = bench_support::median(times);
    r.peak_kb = first.peak_kb;
    return r;
}

void BM_ScaleRelocationsAndFileSize(benchmark::State& state)
{
    const test_support::scratch_dir scratch(false, "vx4hdr_scale_bench");
    const fs::path dir = scratch.path();
    for (auto _ : state) {
        double total = 0;
        for (const uint32_t items : {1023u, 8191u, 65535u}) {
            write_file(dir / "BIG.EXE", relocation_table(items));
            const hdr_runs listed = time_hdr(dir);
            const hdr_runs none = time_hdr(dir, {"-X"});
            if (listed.seconds < 0 || none.seconds < 0) {
                state.SkipWithError("vx4hdr failed");
                return;
            }
            total += listed.seconds;
            const std::string n = std::to_string(items);
            state.counters["hdr_s_" + n] = listed.seconds;
            state.counters["us_per_item_" + n] = (listed.seconds - none.seconds) / items * 1e6;
            state.counters["peak_kb_" + n] = static_cast<double>(listed.peak_kb);
        }
        for (const uint64_t size : bench_support::scale_sizes) {
            write_file(dir / "BIG.EXE", relocation_table(0xFFFF));
            fs::resize_file(dir / "BIG.EXE", size);
            const hdr_runs r = time_hdr(dir);
            if (r.seconds < 0) {
                state.SkipWithError("vx4hdr failed");
                return;
            }
            total += r.seconds;
            const std::string mib = std::to_string(size >> 20) + "MiB";
            state.counters["hdr_s_" + mib] = r.seconds;
            state.counters["peak_kb_" + mib] = static_cast<double>(r.peak_kb);
        }
        state.SetIterationTime(total);
    }
}

BENCHMARK(BM_ScaleRelocationsAndFileSize)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
