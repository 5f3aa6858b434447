// Speed and memory of the data extractor, each against a yardstick measured
// in the same run:
//  - the filter (-F) on 1 MiB of bytes 80h..FFh (no letters, runs or word
//    tables), also followed by a text, against -F on 1 MiB of program-like
//    bytes: the ratios should stay below 3;
//  - the unfiltered listing of 16 MiB against `xxd -i` on the same file:
//    the ratio should stay at or below 1 (program-like bytes; random bytes,
//    the most lines a byte can give, are reported as well);
//  - the peak memory of listing 1 MiB and 16 MiB, which should not differ.
// Run: build/bin/vx4data_bench
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/process_run.h"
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

std::string random_bytes(size_t size)
{
    std::mt19937 rng(13);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xFF);
    return bytes;
}

class bench_dir {
public:
    bench_dir() : path_(fs::temp_directory_path() / ("vx4data_bench." + std::to_string(getpid())))
    {
        fs::create_directories(path_);
    }
    ~bench_dir() { fs::remove_all(path_); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Runs `argv` in `dir` with its output to /dev/null.
bench_support::process_run run(const std::vector<std::string>& argv, const fs::path& dir, bool watch_memory = false)
{
    bench_support::process_options options;
    options.dir = dir;
    options.watch_memory = watch_memory;
    return bench_support::run_process(argv, options);
}

const std::string vx4data = std::string(VX_BIN_DIR) + "/vx4data";

void BM_FilterOnBytesWithoutLetters(benchmark::State& state)
{
    bench_dir dir;
    dir.write("PROG.BIN", program_like(1 << 20, 1, program_mix::plain));
    dir.write("HIGH.BIN", high_bytes(1 << 20));
    dir.write("TEXT.BIN", high_bytes(1 << 20) + "Hello, world$");
    double prog = 0, high = 0, text = 0;
    for (auto _ : state) {
        prog += run({vx4data, "PROG.BIN", "-F", "-I"}, dir.path()).seconds;
        high += run({vx4data, "HIGH.BIN", "-F", "-I"}, dir.path()).seconds;
        const bench_support::process_run t = run({vx4data, "TEXT.BIN", "-F", "-I"}, dir.path());
        if (t.status != 0)
            state.SkipWithError("vx4data failed");
        text += t.seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["program_s"] = prog / n;
    state.counters["high_s"] = high / n;
    state.counters["high_then_text_s"] = text / n;
    state.counters["high_over_program"] = high / prog;
    state.counters["high_then_text_over_program"] = text / prog;
}
BENCHMARK(BM_FilterOnBytesWithoutLetters)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListingAgainstXxd(benchmark::State& state)
{
    bench_dir dir;
    dir.write("PROG.BIN", program_like(16 << 20, 2, program_mix::plain));
    dir.write("RANDOM.BIN", random_bytes(16 << 20));
    double vx_prog = 0, xxd_prog = 0, vx_random = 0, xxd_random = 0;
    for (auto _ : state) {
        const bench_support::process_run v = run({vx4data, "PROG.BIN", "-I"}, dir.path());
        const bench_support::process_run x = run({"xxd", "-i", "PROG.BIN"}, dir.path());
        if (v.status != 0 || x.status != 0)
            state.SkipWithError("vx4data or xxd failed (is xxd on PATH?)");
        vx_prog += v.seconds;
        xxd_prog += x.seconds;
        vx_random += run({vx4data, "RANDOM.BIN", "-I"}, dir.path()).seconds;
        xxd_random += run({"xxd", "-i", "RANDOM.BIN"}, dir.path()).seconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["vx4data_program_s"] = vx_prog / n;
    state.counters["xxd_program_s"] = xxd_prog / n;
    state.counters["vx4data_random_s"] = vx_random / n;
    state.counters["xxd_random_s"] = xxd_random / n;
    state.counters["program_over_xxd"] = vx_prog / xxd_prog;
    state.counters["random_over_xxd"] = vx_random / xxd_random;
}
BENCHMARK(BM_ListingAgainstXxd)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MemoryAgainstFileSize(benchmark::State& state)
{
    bench_dir dir;
    dir.write("SMALL.BIN", random_bytes(1 << 20));
    dir.write("LARGE.BIN", random_bytes(16 << 20));
    dir.write("FILTER.BIN", high_bytes(16 << 20) + "Hello, world$");
    long small = 0, large = 0, filtered = 0;
    for (auto _ : state) {
        small = run({vx4data, "SMALL.BIN", "-I"}, dir.path(), true).peak_kb;
        large = run({vx4data, "LARGE.BIN", "-I"}, dir.path(), true).peak_kb;
        filtered = run({vx4data, "FILTER.BIN", "-I", "-F"}, dir.path(), true).peak_kb;
    }
    state.counters["peak_kB_1MiB"] = static_cast<double>(small);
    state.counters["peak_kB_16MiB"] = static_cast<double>(large);
    state.counters["peak_kB_16MiB_filter"] = static_cast<double>(filtered);
}
BENCHMARK(BM_MemoryAgainstFileSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
