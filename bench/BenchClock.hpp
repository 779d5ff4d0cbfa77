#pragma once
// The clocks and the middle value the frame benches report by, kept in one place so that their
// figures are read the same way.
#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

/// Processor time of the whole process (every thread, the driver's included), in milliseconds.
inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

/// The upper middle value (the middle one of an odd count); 0 for none.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace bench
