// Timings of a program and its yardstick taken in pairs, one after the
// other, and their summary: the median of each and the spread of the ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bench_support {

// The median of `values`; 0 for none.
double median(std::vector<double> values);

struct pair_summary {
    double program_s = 0;  // the median time of the program
    double peer_s = 0;     // the median time of the yardstick
    double ratio = 0;      // the median of the pairs' ratios, program over yardstick
    double ratio_min = 0;
    double ratio_max = 0;
};

class paired_runs {
public:
    void add(double program_s, double peer_s);
    bool empty() const { return program_.empty(); }
    pair_summary summary() const;

private:
    std::vector<double> program_, peer_, ratios_;
};

// Sets the benchmark's counters from `s`: <program>_s and <peer>_s (the
// median times), `ratio_name` (the median ratio), ratio_min and ratio_max.
void set_counters(benchmark::State& state, const pair_summary& s, const std::string& program,
                  const std::string& peer, const std::string& ratio_name);

}  // namespace bench_support
