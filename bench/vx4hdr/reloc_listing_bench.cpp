// The relocation listing of the largest possible table: 65535 items, each
// in a segment of its own, so the segment map holds 65535 members too.
// Run: build/bin/vx4hdr_bench  (the whole report should take well under a second)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "header_report.h"

namespace {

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

void BM_LargestRelocationListing(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "vx4hdr_bench";
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    {
        std::ofstream f("BIG.EXE", std::ios::binary);
        const std::string bytes = largest_table();
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    size_t report_size = 0;
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out, err;
        frame::tool_streams io{in, out, err, nullptr};
        if (vx4hdr::run({"vx4hdr", "big"}, io) != 0)
            state.SkipWithError("the report failed");
        report_size = out.str().size();
        benchmark::DoNotOptimize(report_size);
    }
    state.counters["report_bytes"] = static_cast<double>(report_size);
    fs::current_path(old);
    fs::remove_all(dir);
}

BENCHMARK(BM_LargestRelocationListing)->Unit(benchmark::kMillisecond);

}  // namespace
