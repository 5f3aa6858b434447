// Medians and the spread of paired timings.
#include "paired_runs.h"

#include <algorithm>

namespace bench_support {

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

}  // namespace bench_support
