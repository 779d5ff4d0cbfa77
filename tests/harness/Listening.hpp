#pragma once
// What the memory sound device played over some seconds of a harness's frames.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>

#include "harness/GameHarness.hpp"

namespace vtest {

struct SoundLevel {
    double rms = 0, peak = 0;  ///< both channels together
    double dbfs() const { return 20.0 * std::log10(std::max(rms, 1e-9)); }
    double peakDbfs() const { return 20.0 * std::log10(std::max(peak, 1e-9)); }
};

/// Steps `h` for `seconds` of game time, `each` run before every frame, and measures every block mixed.
inline SoundLevel listen(GameHarness& h, double seconds, const std::function<void()>& each = {}) {
    SoundLevel l;
    double sum = 0;
    std::size_t n = 0;
    const double end = h.engine.time().time + seconds;
    while (h.engine.time().time < end) {
        if (each) each();
        h.step();
        for (float x : h.systems.audio->lastMix()) {
            sum += static_cast<double>(x) * x;
            l.peak = std::max(l.peak, static_cast<double>(std::fabs(x)));
            ++n;
        }
    }
    l.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    return l;
}

}  // namespace vtest
