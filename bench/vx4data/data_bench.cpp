// Speed and memory of the data extractor, each against a yardstick measured
// in the same run, the two run in pairs (program, yardstick, program, ...).
// Each pair benchmark prints the median time of each side, the median of
// the pairs' ratios and their spread (ratio_min, ratio_max):
//  - the listing of 16 MiB of random bytes (the most lines a byte can give)
//    against `xxd -i` of the same file: goal ratio at most 0.35; the same
//    for program-like bytes, for comparison;
//  - the filter (-F) on 1 MiB of bytes 80h..FFh (no letters, runs or word
//    tables) ending in a text, against -F on 1 MiB of program-like bytes:
//    goal ratio at most 1.0; without the text, for comparison;
//  - the scale run: the listing and the filter of 8, 64 and 512 MiB of
//    random bytes, each once, with the time per input byte and the peak
//    memory, which should not grow with the input.
// Every listing goes to /dev/null; the inputs are deleted afterwards.
// Run: build/bin/vx4data_bench (Release build)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/paired_runs.h"
#include "bench/support/process_run.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/program_bytes.h"

namespace {

namespace fs = std::filesystem;
using test_support::program_like;
using test_support::program_mix;

// Bytes 80h..FFh without runs or word tables: no byte equals either of the
// two before it (a table needs bytes two apart to agree).
std::string high_bytes(size_t size)
{
    std::mt19937 rng(11);
    std::string bytes;
    while (bytes.size() < size) {
        const char b = static_cast<char>(0x80 | (rng() & 0x7F));
        const size_t n = bytes.size();
        if ((n >= 1 && b == bytes[n - 1]) || (n >= 2 && b == bytes[n - 2]))
            continue;
        bytes += b;
    }
    return bytes;
}

// Random bytes, `size` of them, from `rng`.
std::string random_bytes(size_t size, std::mt19937& rng)
{
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

std::string random_bytes(size_t size)
{
    std::mt19937 rng(13);
    return random_bytes(size, rng);
}

class bench_dir {
public:
    void write(const std::string& name, const std::string& bytes) const { scratch_.write(name, bytes); }
    // `mib` MiB of random bytes, written a MiB at a time.
    void write_random(const std::string& name, size_t mib) const
    {
        std::mt19937 rng(17);
        test_support::file_writer file(path_ / name);
        for (size_t i = 0; i < mib; ++i)
            file.write(random_bytes(size_t{1} << 20, rng));
        if (!file.close())
            throw std::runtime_error("cannot write " + (path_ / name).string());
    }
    void remove(const std::string& name) const { fs::remove(path_ / name); }
    const fs::path& path() const { return path_; }

private:
    test_support::scratch_dir scratch_{false, "vx4data_bench"};
    const fs::path& path_ = scratch_.path();
};

const std::string vx4data = std::string(VX_BIN_DIR) + "/vx4data";

// Runs `argv` in `dir` with its output to /dev/null.
bench_support::process_run run(const std::vector<std::string>& argv, const fs::path& dir, bool watch_memory = false)
{
    bench_support::process_options options;
    options.dir = dir;
    options.watch_memory = watch_memory;
    return bench_support::run_process(argv, options);
}

// Runs `program` and `yardstick` in pairs, once per iteration, after one
// pair that warms the page cache, and sets the counters: `name`_s and
// `peer`_s (median times), ratio (median of the pairs' ratios), ratio_min
// and ratio_max.
void run_pairs(benchmark::State& state, const fs::path& dir, const std::vector<std::string>& program,
               const std::vector<std::string>& yardstick, const std::string& name, const std::string& peer)
{
    run(program, dir);
    run(yardstick, dir);
    bench_support::paired_runs pairs;
    for (auto _ : state) {
        const bench_support::process_run p = run(program, dir);
        const bench_support::process_run y = run(yardstick, dir);
        if (!p.ok() || !y.ok()) {
            state.SkipWithError("a program failed (is xxd on PATH?)");
            return;
        }
        state.SetIterationTime(p.seconds);
        pairs.add(p.seconds, y.seconds);
    }
    bench_support::set_counters(state, pairs.summary(), name, peer, "ratio");
}

void BM_RandomListingAgainstXxd(benchmark::State& state)
{
    bench_dir dir;
    dir.write("RANDOM.BIN", random_bytes(16 << 20));
    run_pairs(state, dir.path(), {vx4data, "RANDOM.BIN", "-I"}, {"xxd", "-i", "RANDOM.BIN"}, "vx4data", "xxd");
}
BENCHMARK(BM_RandomListingAgainstXxd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

void BM_ProgramListingAgainstXxd(benchmark::State& state)
{
    bench_dir dir;
    dir.write("PROG.BIN", program_like(16 << 20, 2, program_mix::plain));
    run_pairs(state, dir.path(), {vx4data, "PROG.BIN", "-I"}, {"xxd", "-i", "PROG.BIN"}, "vx4data", "xxd");
}
BENCHMARK(BM_ProgramListingAgainstXxd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FilterHighBytesThenTextAgainstProgram(benchmark::State& state)
{
    bench_dir dir;
    dir.write("PROG.BIN", program_like(1 << 20, 1, program_mix::plain));
    dir.write("TEXT.BIN", high_bytes(1 << 20) + "Hello, world$");
    run_pairs(state, dir.path(), {vx4data, "TEXT.BIN", "-F", "-I"}, {vx4data, "PROG.BIN", "-F", "-I"},
              "high_then_text", "program");
}
BENCHMARK(BM_FilterHighBytesThenTextAgainstProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

void BM_FilterHighBytesAgainstProgram(benchmark::State& state)
{
    bench_dir dir;
    dir.write("PROG.BIN", program_like(1 << 20, 1, program_mix::plain));
    dir.write("HIGH.BIN", high_bytes(1 << 20));
    run_pairs(state, dir.path(), {vx4data, "HIGH.BIN", "-F", "-I"}, {vx4data, "PROG.BIN", "-F", "-I"}, "high",
              "program");
}
BENCHMARK(BM_FilterHighBytesAgainstProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// The scale run: one input of random bytes of `state.range(0)` MiB, listed
// and filtered once each.
void BM_Scale(benchmark::State& state)
{
    bench_dir dir;
    const size_t mib = static_cast<size_t>(state.range(0));
    dir.write_random("SCALE.BIN", mib);
    const double bytes = static_cast<double>(mib << 20);
    for (auto _ : state) {
        const bench_support::process_run listing = run({vx4data, "SCALE.BIN", "-I"}, dir.path(), true);
        const bench_support::process_run filter = run({vx4data, "SCALE.BIN", "-I", "-F"}, dir.path(), true);
        if (!listing.ok() || !filter.ok()) {
            state.SkipWithError("vx4data failed");
            break;
        }
        state.SetIterationTime(listing.seconds);
        state.counters["listing_ns_per_byte"] = listing.seconds * 1e9 / bytes;
        state.counters["listing_peak_kB"] = static_cast<double>(listing.peak_kb);
        state.counters["filter_ns_per_byte"] = filter.seconds * 1e9 / bytes;
        state.counters["filter_peak_kB"] = static_cast<double>(filter.peak_kb);
    }
    dir.remove("SCALE.BIN");
}
BENCHMARK(BM_Scale)->Arg(8)->Arg(64)->Arg(512)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
