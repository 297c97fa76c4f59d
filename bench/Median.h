#pragma once

#include <algorithm>
#include <vector>

namespace varmintix::bench {

// The median of the figures of several runs; 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace varmintix::bench
