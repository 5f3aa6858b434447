// vx4xref run as a program on listings of 200,000 ascending labels, five
// lines each.  Counters:
//   CrossReferenceAgainstSort: the 1,000,000-line listing against
//   `LC_ALL=C sort` of the same file, run in pairs, both outputs in files:
//     xref_s, sort_s   the median time of each
//     ratio_to_sort    the median of the pairs' ratios, vx4xref over sort
//                      (the goal: at most 0.75); ratio_min and ratio_max
//                      their spread
//     xref_peak_kb     vx4xref's peak resident size, from a run of its own
//   CrossReferenceScale/lines: the same labels padded with lines that
//   record nothing up to 1M, 8M and 64M lines, three runs each:
//     ns_per_line      vx4xref's median time over the listing's lines
//     xref_peak_kb     its peak resident size, which follows the labels,
//                      not the lines: the same at every size
// The listings are written to the temporary directory and removed after;
// the 64M-line one takes about 1.7 GB.
// Run: build/bin/vx4xref_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/paired_runs.h"
#include "bench/support/process_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int label_count = 200000;
constexpr int lines_per_label = 5;

// Five lines a label: its definition, a number, a call with a comment line
// before it, and a short jump back; `padding` more lines without symbols,
// all at the address after the jump.
void write_listing(const fs::path& path, int padding)
{
    test_support::file_writer f(path);
    std::string block;
    char line[128];
    unsigned address = 0;
    auto put = [&](int length) { block.append(line, static_cast<size_t>(length)); };
    for (int i = 0; i < label_count; ++i) {
        block.clear();
        put(std::snprintf(line, sizeof line, "L%06d:\tPUSH\tBP\t\t\t;%05X 55\n", i, address));
        address += 1;
        put(std::snprintf(line, sizeof line, "\tMOV\tAX,%04Xh\t\t;%05X B8\n", i % 4096, address));
        address += 3;
        put(std::snprintf(line, sizeof line, ";Call the next routine\n"));
        put(std::snprintf(line, sizeof line, "\tCALL\tL%06d\t\t;%05X E80000\n", (i + 1) % label_count, address));
        address += 3;
        put(std::snprintf(line, sizeof line, "\tJMP\tShort L%06d\t;%05X EBFE\n",
                          (i + label_count - 1) % label_count, address));
        address += 2;
        const int length = std::snprintf(line, sizeof line, "\tMOV\tAX,BX\t\t\t;%05X 8BC3\n", address);
        for (int p = 0; p < padding; ++p)
            put(length);
        address += 2;
        f.write(block);
    }
    if (!f.close())
        throw std::runtime_error("cannot write " + path.string());
}

// A directory of its own under the temporary directory, removed with
// everything in it at the end.
struct bench_dir {
    explicit bench_dir(const char* name) : scratch(false, name), path(scratch.path()) {}
    test_support::scratch_dir scratch;
    fs::path path;
};

void BM_CrossReferenceAgainstSort(benchmark::State& state)
{
    bench_dir dir("vx4xref_bench");
    write_listing(dir.path / "BIG.DIS", 0);
    bench_support::process_options in_dir;
    in_dir.dir = dir.path;
    bench_support::process_options c_locale = in_dir;
    c_locale.extra_env = {"LC_ALL=C"};
    bench_support::process_options watched = in_dir;
    watched.watch_memory = true;

    const std::vector<std::string> xref_argv{VX4XREF_PROGRAM, "big"};
    const std::vector<std::string> sort_argv{"/usr/bin/sort", "-o", "SORTED.TXT", "BIG.DIS"};
    // A first run of each: the listing in the page cache, and the peak memory.
    const bench_support::process_run first = bench_support::run_process(xref_argv, watched);
    bench_support::run_process(sort_argv, c_locale);
    if (!first.ok()) {
        state.SkipWithError("vx4xref failed");
        return;
    }

    bench_support::paired_runs pairs;
    for (auto _ : state) {
        fs::remove(dir.path / "BIG.XRF");
        fs::remove(dir.path / "SORTED.TXT");
        const bench_support::process_run xref = bench_support::run_process(xref_argv, in_dir);
        const bench_support::process_run sorted = bench_support::run_process(sort_argv, c_locale);
        if (!xref.ok() || !sorted.ok()) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(xref.seconds);
        pairs.add(xref.seconds, sorted.seconds);
    }
    if (!pairs.empty())
        bench_support::set_counters(state, pairs.summary(), "xref", "sort", "ratio_to_sort");
    state.counters["xref_peak_kb"] = static_cast<double>(first.peak_kb);
    state.counters["listing_mb"] = static_cast<double>(fs::file_size(dir.path / "BIG.DIS")) / (1024.0 * 1024.0);
}

BENCHMARK(BM_CrossReferenceAgainstSort)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_CrossReferenceScale(benchmark::State& state)
{
    const int64_t lines = state.range(0);
    const int padding = static_cast<int>(lines / label_count) - lines_per_label;
    bench_dir dir("vx4xref_scale_bench");
    write_listing(dir.path / "BIG.DIS", padding);
    bench_support::process_options watched;
    watched.dir = dir.path;
    watched.watch_memory = true;

    long peak_kb = 0;
    std::vector<double> times;
    for (auto _ : state) {
        fs::remove(dir.path / "BIG.XRF");
        const bench_support::process_run xref = bench_support::run_process({VX4XREF_PROGRAM, "big"}, watched);
        if (!xref.ok()) {
            state.SkipWithError("vx4xref failed");
            break;
        }
        state.SetIterationTime(xref.seconds);
        times.push_back(xref.seconds);
        peak_kb = std::max(peak_kb, xref.peak_kb);
    }
    if (!times.empty())
        state.counters["ns_per_line"] = bench_support::median(times) / static_cast<double>(lines) * 1e9;
    state.counters["xref_peak_kb"] = static_cast<double>(peak_kb);
    state.counters["listing_mb"] = static_cast<double>(fs::file_size(dir.path / "BIG.DIS")) / (1024.0 * 1024.0);
}

BENCHMARK(BM_CrossReferenceScale)
    ->ArgName("lines")
    ->Arg(1000000)
    ->Arg(8000000)
    ->Arg(64000000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
