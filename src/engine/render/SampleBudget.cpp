/*
 * Fits a sample count to measured frame times: reset() picks the start, then onFrame() skips and
 * times frames in rounds until a median fits the budget or the count reaches zero.
 */
#include "engine/render/SampleBudget.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

void SampleBudget::reset(int asked, bool softwareDevice) {
    samples_ = softwareDevice ? 0 : std::max(0, asked);
    seen_ = 0;
    settled_ = samples_ == 0;
    times_.clear();
}

bool SampleBudget::onFrame(float ms) {
    if (settled_) return false;
    // Frames 1 to 10 are skipped and 11 to 40 timed, so a verdict comes on frame 40.
    if (++seen_ <= kSettleFrames) return false;
    times_.push_back(ms);
    if (static_cast<int>(times_.size()) < kTimedFrames) return false;
    // A partial sort is enough to place index 15 of 30; a few long stalls barely move it.
    std::nth_element(times_.begin(), times_.begin() + kTimedFrames / 2, times_.end());
    const float median = times_[kTimedFrames / 2];
    times_.clear();
    seen_ = 0;
    if (median <= kBudgetMs) {
        settled_ = true;
        return false;
    }
    samples_ = samples_ > 2 ? samples_ / 2 : 0;
    settled_ = samples_ == 0;
    return true;
}

bool SampleBudget::isSoftwareRenderer(std::string_view name) {
    std::string lower(name);
    // A negative char passed to tolower would be undefined, hence unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "swiftshader",
                                                               "software rasterizer", "basic render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return lower.find(s) != std::string::npos; });
}

}  // namespace engine
