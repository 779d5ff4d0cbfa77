/*
 * Steps an anti-aliasing sample count down from measured frame times, and works out how a software
 * renderer runs from its name, environment and processors. The count, the frame counter, the
 * stored times and the settled flag form one small state machine: reset() arms it and onFrame()
 * drives it until it settles. The static helpers keep no state, so they can be called at any time.
 */
#include "engine/render/SampleBudget.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {

void SampleBudget::reset(int asked, bool softwareDevice) {
    samples_ = softwareDevice ? 0 : std::max(0, asked);
    seen_ = 0;
    settled_ = samples_ == 0;
    times_.clear();
}

bool SampleBudget::onFrame(float ms) {
    if (settled_) return false;
    // Calls 1 to 10 after a reset or a step are skipped and 11 to 40 recorded, so a verdict falls
    // on the 40th.
    if (++seen_ <= kSettleFrames) return false;
    times_.push_back(ms);
    if (static_cast<int>(times_.size()) < kTimedFrames) return false;
    // Partial sort: index 15 of 30 receives the 16th smallest time, so up to 14 slow frames cannot
    // force a step.
    std::nth_element(times_.begin(), times_.begin() + kTimedFrames / 2, times_.end());
    const float median = times_[kTimedFrames / 2];
    times_.clear();
    seen_ = 0;
    if (median <= kBudgetMs) {
        settled_ = true;
        return false;
    }
    // Two goes straight to zero, since one sample smooths nothing.
    samples_ = samples_ > 2 ? samples_ / 2 : 0;
    settled_ = samples_ == 0;
    return true;
}

bool SampleBudget::isSoftwareRenderer(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swiftshader",
                                                               "software rasterizer", "basic render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

bool SampleBudget::shadesOnItsOwnThreads(std::string_view name, const char* lpNumThreads, int processors) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Other software renderers keep a pool whatever the machine: assume one.
    if (lower.find("llvmpipe") == std::string::npos) return true;
    if (lpNumThreads && *lpNumThreads) {
        char* end = nullptr;
        // Base 0 accepts prefixes: "0x4" gives 4 and "010" gives 8.
        const long n = std::strtol(lpNumThreads, &end, 0);
        // The driver reads the number as strtol does and keeps its own count for anything else.
        if (end != lpNumThreads) return n > 0;
    }
    return processors > 1;
}

int SampleBudget::processorsForThisProcess() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    // hardware_concurrency() may return 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace engine
