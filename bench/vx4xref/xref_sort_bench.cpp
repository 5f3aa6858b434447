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
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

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

struct child_run {
    double seconds = 0;
    double max_rss_mb = 0;
    bool ok = false;
};

// Runs a program with its standard output and error on /dev/null.
child_run run_child(const std::vector<std::string>& words, const std::vector<std::string>& extra_env)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env_text(extra_env);
    for (char** e = environ; *e; ++e)
        env_text.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env_text)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    child_run result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            result.max_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
        }
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return result;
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

    double xref_seconds = 0;
    double sort_seconds = 0;
    double rss = 0;
    for (auto _ : state) {
        fs::remove("BIG.XRF");
        fs::remove("SORTED.TXT");
        const child_run sorted = run_child({"/usr/bin/sort", "-o", "SORTED.TXT", "BIG.DIS"}, {"LC_ALL=C"});
        const child_run xref = run_child({VX4XREF_PROGRAM, "big"}, {});
        if (!sorted.ok || !xref.ok) {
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
