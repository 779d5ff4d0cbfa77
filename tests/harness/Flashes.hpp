#pragma once
// Counting flashes in a sampled brightness: a flash is a swing of at least `swing` one way followed by
// one of at least `swing` back (up and down, or down and up), as photosensitivity guidance counts them.
#include <algorithm>
#include <utility>
#include <vector>

namespace vtest {

/// The most flashes whose second swing ends within any one second of `samples` (time, brightness).
inline int mostFlashesInASecond(const std::vector<std::pair<double, float>>& samples, float swing) {
    std::vector<double> swings;  // when each swing of `swing` or more was completed
    if (samples.empty()) return 0;
    float peak = samples.front().second, trough = peak;
    int direction = 0;  // of the last swing: +1 up, -1 down, 0 none yet
    for (const auto& [t, v] : samples) {
        if (direction != -1) {
            peak = std::max(peak, v);
            if (peak - v >= swing) {
                swings.push_back(t);
                direction = -1;
                trough = v;
                continue;
            }
        }
        if (direction != 1) {
            trough = std::min(trough, v);
            if (v - trough >= swing) {
                swings.push_back(t);
                direction = 1;
                peak = v;
            }
        }
    }
    std::vector<double> flashes;
    for (std::size_t i = 1; i < swings.size(); i += 2) flashes.push_back(swings[i]);
    int most = 0;
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        int n = 0;
        for (std::size_t j = i; j < flashes.size() && flashes[j] - flashes[i] < 1.0; ++j) ++n;
        most = std::max(most, n);
    }
    return most;
}

}  // namespace vtest
