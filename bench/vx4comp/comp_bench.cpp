// Speed of the comparison.  Identical 256 MiB files: vx4comp against the
// floor of any comparison (a loop that reads both files in 1 MiB blocks and
// memcmp's them) and against cmp on the same pair, timed in turn in one run
// (counters: the median times; floor_ratio = the median over the iterations
// of vx4comp time / floor time, at most 1.2 is the goal, with its spread
// floor_ratio_min and _max; cmp_ratio = vx4comp time / cmp time likewise).
// Files that resynchronise every 4 KiB: the time per byte at 8 MiB and at
// 64 MiB (counter linear_ratio = large / small, about 1 when the time is
// linear in the size).  The scale run: identical pairs of 8, 64 and 512 MiB,
// the time per byte of each (the median of three runs in this process) and
// the built program's peak memory on each, which stays that of its two
// read windows.
// Run: build/bin/vx4comp_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/paired_runs.h"
#include "bench/support/process_run.h"
#include "bench/support/scale_files.h"
#include "tests/support/scratch_dir.h"
#include "comp_driver.h"

namespace {

namespace fs = std::filesystem;

// The inputs' directory, removed at the end.
class temp_dir {
public:
    std::string file(const std::string& name) const { return (dir_.path() / name).string(); }

private:
    test_support::scratch_dir dir_{false, "vx4comp_bench"};
};

// Program-like bytes: a fixed pseudo-random stream.
std::string program_bytes(size_t size, uint64_t seed)
{
    std::string s(size, '\0');
    uint64_t x = seed;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        for (int b = 0; b < 8; ++b)
            s[i + static_cast<size_t>(b)] = static_cast<char>(x >> (8 * b));
    }
    return s;
}

using test_support::write_file;

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run of vx4comp in this process, its report kept in memory; -1 when it
// failed or did not resynchronise to the end.
double time_vx4comp(const std::string& a, const std::string& b, size_t& report_size)
{
    std::istringstream in;
    std::ostringstream out, err;
    frame::tool_streams io{in, out, err, nullptr};
    const auto start = std::chrono::steady_clock::now();
    const int status = vx4comp::run({"vx4comp", a, b}, io);
    const double t = seconds_since(start);
    const std::string report = out.str();
    report_size = report.size();
    return status == 0 && report.find("Files are different.") == std::string::npos ? t : -1;
}

double time_cmp(const std::string& a, const std::string& b)
{
    const bench_support::process_run cmp = bench_support::run_process({"/usr/bin/cmp", a, b});
    return cmp.ok() ? cmp.seconds : -1;
}

// Reads up to `count` bytes into `into`; the count read, short only at the
// end of the file or on an error.
size_t read_full(int fd, char* into, size_t count)
{
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, into + got, count - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

// The floor: both files read in 1 MiB blocks and compared with memcmp; -1
// when a file cannot be opened or the files differ.
double time_floor(const std::string& a, const std::string& b)
{
    constexpr size_t block = size_t{1} << 20;
    std::vector<char> buf_a(block), buf_b(block);
    const auto start = std::chrono::steady_clock::now();
    const int fd_a = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int fd_b = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = fd_a >= 0 && fd_b >= 0;
    while (same) {
        const size_t got_a = read_full(fd_a, buf_a.data(), block);
        const size_t got_b = read_full(fd_b, buf_b.data(), block);
        same = got_a == got_b && std::memcmp(buf_a.data(), buf_b.data(), got_a) == 0;
        if (got_a < block)
            break;
    }
    if (fd_a >= 0)
        ::close(fd_a);
    if (fd_b >= 0)
        ::close(fd_b);
    const double t = seconds_since(start);
    return same ? t : -1;
}

void BM_IdenticalFilesAgainstFloorAndCmp(benchmark::State& state)
{
    temp_dir dir;
    const std::string a = dir.file("A.BIN"), b = dir.file("B.BIN");
    const std::string chunk = program_bytes(size_t{1} << 20, 0x9E3779B97F4A7C15u);
    if (!bench_support::write_repeated(a, chunk, uint64_t{256} << 20) ||
        !bench_support::write_repeated(b, chunk, uint64_t{256} << 20)) {
        state.SkipWithError("cannot write the files");
        return;
    }
    size_t report = 0;
    // All read the pair once first, so that all find it in the page cache.
    if (time_vx4comp(a, b, report) < 0 || time_floor(a, b) < 0 || time_cmp(a, b) < 0) {
        state.SkipWithError("a comparison failed");
        return;
    }
    bench_support::paired_runs against_floor, against_cmp;
    for (auto _ : state) {
        const double comp = time_vx4comp(a, b, report);
        const double base = time_floor(a, b);
        const double cmp = time_cmp(a, b);
        if (comp < 0 || base < 0 || cmp < 0) {
            state.SkipWithError("a comparison failed");
            return;
        }
        against_floor.add(comp, base);
        against_cmp.add(comp, cmp);
        state.SetIterationTime(comp);
    }
    const bench_support::pair_summary f = against_floor.summary(), c = against_cmp.summary();
    state.counters["vx4comp_s"] = f.program_s;
    state.counters["floor_s"] = f.peer_s;
    state.counters["floor_ratio"] = f.ratio;
    state.counters["floor_ratio_min"] = f.ratio_min;
    state.counters["floor_ratio_max"] = f.ratio_max;
    state.counters["cmp_s"] = c.peer_s;
    state.counters["cmp_ratio"] = c.ratio;
    state.counters["cmp_ratio_min"] = c.ratio_min;
    state.counters["cmp_ratio_max"] = c.ratio_max;
    state.counters["report_bytes"] = static_cast<double>(report);
}

BENCHMARK(BM_IdenticalFilesAgainstFloorAndCmp)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// File 2 is file 1 with one byte inserted every 4 KiB: a resynchronisation
// every 4 KiB.
double seconds_per_byte_resyncing(const temp_dir& dir, size_t size, size_t& report)
{
    const std::string one = program_bytes(size, 0xD1B54A32D192ED03u);
    std::string two;
    two.reserve(size + size / 4096 + 1);
    for (size_t at = 0; at < size; at += 4096) {
        two.append(one, at, 4096);
        two.push_back('\xCC');
    }
    const std::string a = dir.file("R1.BIN"), b = dir.file("R2.BIN");
    fs::remove(a);
    fs::remove(b);
    write_file(a, one);
    write_file(b, two);
    const double t = time_vx4comp(a, b, report);
    return t < 0 ? -1 : t / static_cast<double>(size);
}

void BM_ResynchronisingIsLinear(benchmark::State& state)
{
    temp_dir dir;
    double small_total = 0, large_total = 0;
    size_t report_small = 0, report_large = 0;
    for (auto _ : state) {
        const double small = seconds_per_byte_resyncing(dir, size_t{8} << 20, report_small);
        const double large = seconds_per_byte_resyncing(dir, size_t{64} << 20, report_large);
        if (small < 0 || large < 0) {
            state.SkipWithError("a comparison failed");
            return;
        }
        small_total += small;
        large_total += large;
        state.SetIterationTime(large * static_cast<double>(size_t{64} << 20));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_byte_8MiB"] = small_total / n * 1e9;
    state.counters["ns_per_byte_64MiB"] = large_total / n * 1e9;
    state.counters["linear_ratio"] = large_total / small_total;
    state.counters["report_bytes_64MiB"] = static_cast<double>(report_large);
}

BENCHMARK(BM_ResynchronisingIsLinear)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The scale run: one pair of identical files of each size in turn, deleted
// before the next is written.
void BM_ScaleIdenticalFiles(benchmark::State& state)
{
    temp_dir dir;
    const std::string a = dir.file("S1.BIN"), b = dir.file("S2.BIN");
    const std::string chunk = program_bytes(size_t{1} << 20, 0xA0761D6478BD642Fu);
    for (auto _ : state) {
        double total = 0;
        for (const uint64_t size : bench_support::scale_sizes) {
            if (!bench_support::write_repeated(a, chunk, size) || !bench_support::write_repeated(b, chunk, size)) {
                state.SkipWithError("cannot write the files");
                return;
            }
            size_t report = 0;
            std::vector<double> times;
            for (int run = 0; run < 4; ++run) {  // the first puts the pair in the page cache
                const double t = time_vx4comp(a, b, report);
                if (t < 0) {
                    state.SkipWithError("a comparison failed");
                    return;
                }
                if (run > 0)
                    times.push_back(t);
            }
            bench_support::process_options watched;
            watched.watch_memory = true;
            const bench_support::process_run program = bench_support::run_process({VX4COMP_PROGRAM, a, b}, watched);
            if (!program.ok()) {
                state.SkipWithError("vx4comp failed");
                return;
            }
            const double t = bench_support::median(times);
            total += t;
            const std::string mib = std::to_string(size >> 20) + "MiB";
            state.counters["ns_per_byte_" + mib] = t / static_cast<double>(size) * 1e9;
            state.counters["peak_kb_" + mib] = static_cast<double>(program.peak_kb);
            fs::remove(a);
            fs::remove(b);
        }
        state.SetIterationTime(total);
    }
}

BENCHMARK(BM_ScaleIdenticalFiles)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
