// The relocation listing of the largest possible table, 65535 items, each in
// a segment of its own, so the segment map holds 65535 members too: vx4hdr
// run as a program, its report on /dev/null, against `LC_ALL=C sort -k3` of
// that same report, run in pairs.  Counters:
//   hdr_s, sort_s   the median time of each
//   ratio_to_sort   the median of the pairs' ratios, vx4hdr over sort (the
//                   goal: at most 1); ratio_min and ratio_max their spread
//   hdr_peak_kb     vx4hdr's peak resident size, from a run of its own
// Run: build/bin/vx4hdr_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/process_run.h"

namespace {

namespace fs = std::filesystem;

void put16(std::string& s, size_t at, uint16_t w)
{
    s[at] = static_cast<char>(w & 0xFF);
    s[at + 1] = static_cast<char>(w >> 8);
}

// Item i is (segment i):0000 in reverse file order; the image holds, at
// each item's place, the word 1 so that the contents add one more segment.
std::string largest_table()
{
    const uint32_t items = 0xFFFF;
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_LargestRelocationListingAgainstSort(benchmark::State& state)
{
    const fs::path dir = fs::temp_directory_path() / "vx4hdr_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        std::ofstream f(dir / "BIG.EXE", std::ios::binary);
        const std::string bytes = largest_table();
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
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

    std::vector<double> hdr_times, sort_times, ratios;
    for (auto _ : state) {
        const bench_support::process_run hdr = bench_support::run_process(hdr_argv, in_dir);
        const bench_support::process_run sorted = bench_support::run_process(sort_argv, c_locale);
        if (!hdr.ok() || !sorted.ok()) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(hdr.seconds);
        hdr_times.push_back(hdr.seconds);
        sort_times.push_back(sorted.seconds);
        ratios.push_back(hdr.seconds / sorted.seconds);
    }
    if (!ratios.empty()) {
        state.counters["hdr_s"] = median(hdr_times);
        state.counters["sort_s"] = median(sort_times);
        state.counters["ratio_to_sort"] = median(ratios);
        state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    }
    state.counters["hdr_peak_kb"] = static_cast<double>(first.peak_kb);
    state.counters["report_bytes"] = static_cast<double>(fs::file_size(dir / "BIG.HDR"));
    fs::remove_all(dir);
}

BENCHMARK(BM_LargestRelocationListingAgainstSort)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace
