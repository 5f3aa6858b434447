// The cross-reference of a listing of 1,000,000 lines with 200,000 labels
// in ascending order, against `LC_ALL=C sort` of the same file, both run as
// programs in one benchmark run.  Counters:
//   ratio_to_sort  vx4xref's time over sort's (the goal: at most 2)
//   xref_rss_mb    vx4xref's peak memory
// The second case pads the same listing with lines that record nothing,
// four times as many lines in all: the peak memory stays where it was.
// Run: build/bin/vx4xref_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/process_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int label_count = 200000;

// Five lines a label: its definition, a number, a call with a comment line
// before it, and a short jump back; `padding` more lines without symbols.
void write_listing(const fs::path& path, int padding)
{
    std::ofstream f(path, std::ios::binary);
    char line[128];
    unsigned address = 0;
    auto put = [&](int length) { f.write(line, length); };
    for (int i = 0; i < label_count; ++i) {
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
        for (int p = 0; p < padding; ++p) {
            put(std::snprintf(line, sizeof line, "\tMOV\tAX,BX\t\t\t;%05X 8BC3\n", address));
            address += 2;
        }
    }
}

void BM_CrossReferenceAgainstSort(benchmark::State& state)
{
    const int padding = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / "vx4xref_bench";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    write_listing("BIG.DIS", padding);

    bench_support::process_options c_locale;
    c_locale.extra_env = {"LC_ALL=C"};
    double xref_seconds = 0;
    double sort_seconds = 0;
    double rss = 0;
    for (auto _ : state) {
        fs::remove("BIG.XRF");
        fs::remove("SORTED.TXT");
        const bench_support::process_run sorted =
            bench_support::run_process({"/usr/bin/sort", "-o", "SORTED.TXT", "BIG.DIS"}, c_locale);
        const bench_support::process_run xref = bench_support::run_process({VX4XREF_PROGRAM, "big"});
        if (!sorted.ok() || !xref.ok()) {
            state.SkipWithError("a program failed");
            break;
        }
        state.SetIterationTime(xref.seconds);
        xref_seconds += xref.seconds;
        sort_seconds += sorted.seconds;
        rss = std::max(rss, xref.max_rss_mb);
    }
    if (state.iterations() > 0) {
        state.counters["xref_s"] = xref_seconds / static_cast<double>(state.iterations());
        state.counters["sort_s"] = sort_seconds / static_cast<double>(state.iterations());
    }
    state.counters["ratio_to_sort"] = sort_seconds > 0 ? xref_seconds / sort_seconds : 0;
    state.counters["xref_rss_mb"] = rss;
    state.counters["listing_mb"] = static_cast<double>(fs::file_size("BIG.DIS")) / (1024.0 * 1024.0);
    fs::current_path(old);
    fs::remove_all(dir);
}

BENCHMARK(BM_CrossReferenceAgainstSort)
    ->ArgName("padding")
    ->Arg(0)
    ->Arg(15)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
