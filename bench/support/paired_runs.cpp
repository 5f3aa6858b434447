// Medians and the spread of paired timings.
#include "paired_runs.h"

#include <algorithm>

namespace bench_support {

// Reduces paired timings to medians and a ratio range. Each add() stores both times and their
// quotient at one index; summary() takes the three medians independently, so its ratio need not
// equal program_s / peer_s.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void paired_runs::add(double program_s, double peer_s)
{
    program_.push_back(program_s);
    peer_.push_back(peer_s);
    // A peer time of zero gives ratio 0 instead of a division by zero, and that 0 counts in the
    // median and the minimum.
    ratios_.push_back(peer_s > 0 ? program_s / peer_s : 0);
}

pair_summary paired_runs::summary() const
{
    pair_summary s;
    if (empty())
        return s;
    s.program_s = median(program_);
    s.peer_s = median(peer_);
    s.ratio = median(ratios_);
    const auto [low, high] = std::minmax_element(ratios_.begin(), ratios_.end());
    s.ratio_min = *low;
    s.ratio_max = *high;
    return s;
}

void set_counters(benchmark::State& state, const pair_summary& s, const std::string& program,
                  const std::string& peer, const std::string& ratio_name)
{
    state.counters[program + "_s"] = s.program_s;
    state.counters[peer + "_s"] = s.peer_s;
    state.counters[ratio_name] = s.ratio;
    state.counters["ratio_min"] = s.ratio_min;
    state.counters["ratio_max"] = s.ratio_max;
}

}  // namespace bench_support
