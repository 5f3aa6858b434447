// Speed of the comparison.  Identical 256 MiB files: vx4comp against cmp on
// the same pair, measured in one run (counter cmp_ratio = vx4comp time / cmp
// time, at most 1 is the goal).  Files that resynchronise every 4 KiB: the
// time per byte at 8 MiB and at 64 MiB (counter linear_ratio = large / small,
// about 1 when the time is linear in the size).
// Run: build/bin/vx4comp_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/process_run.h"
#include "comp_driver.h"

namespace {

namespace fs = std::filesystem;

class temp_dir {
public:
    temp_dir()
    {
        std::string templ = (fs::temp_directory_path() / "vx4comp_bench.XXXXXX").string();
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = templ;
    }
    ~temp_dir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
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

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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

void BM_IdenticalFilesAgainstCmp(benchmark::State& state)
{
    temp_dir dir;
    const std::string a = dir.file("A.BIN"), b = dir.file("B.BIN");
    {
        const std::string bytes = program_bytes(size_t{256} << 20, 0x9E3779B97F4A7C15u);
        write_file(a, bytes);
        write_file(b, bytes);
    }
    size_t report = 0;
    // Both read the pair once first, so that both find it in the page cache.
    if (time_vx4comp(a, b, report) < 0 || time_cmp(a, b) < 0) {
        state.SkipWithError("a comparison failed");
        return;
    }
    double comp_total = 0, cmp_total = 0;
    for (auto _ : state) {
        const double comp = time_vx4comp(a, b, report);
        const double cmp = time_cmp(a, b);
        if (comp < 0 || cmp < 0) {
            state.SkipWithError("a comparison failed");
            return;
        }
        comp_total += comp;
        cmp_total += cmp;
        state.SetIterationTime(comp);
    }
    state.counters["vx4comp_s"] = comp_total / static_cast<double>(state.iterations());
    state.counters["cmp_s"] = cmp_total / static_cast<double>(state.iterations());
    state.counters["cmp_ratio"] = comp_total / cmp_total;
    state.counters["report_bytes"] = static_cast<double>(report);
}

BENCHMARK(BM_IdenticalFilesAgainstCmp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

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

}  // namespace
