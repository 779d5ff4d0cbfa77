/*
 * Two fitters take frame lengths one at a time, skip a run of settling frames, gather a batch and
 * judge it by its median, so a few stalls do not sway the result. LevelFit does this once after
 * start and picks level 0, 1 or 2, held down by the ceiling the GPU's name gives. ScaleBudget
 * repeats it, lowering its share after each slow batch, until a batch meets the budget or the
 * share reaches its floor.
 */
#include "engine/render/LevelFit.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Needs a non-empty vector and leaves it reordered; both callers clear it straight after. Of 60
// times it returns the one that sorts to index 30, the upper of the middle two.
float medianOf(std::vector<float>& v) {
    auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

}  // namespace

void LevelFit::start(std::string_view gpuName) {
    timing_ = true;
    picked_ = false;
    ceiling_ = gpuCeiling(gpuName);
    seen_ = 0;
    times_.clear();
}

bool LevelFit::onFrame(float ms) {
    if (!timing_) return false;
    if (++seen_ <= kSettleFrames) return false;
    times_.push_back(ms);
    if (static_cast<int>(times_.size()) < kTimedFrames) return false;
    median_ = medianOf(times_);
    times_.clear();
    level_ = std::min(ceiling_, levelFor(median_, {}));
    timing_ = false;
    picked_ = true;
    return true;
}

int LevelFit::levelFor(float medianMs, std::string_view gpuName) {
    const int byTime = medianMs <= kHighMs ? 2 : medianMs <= kMediumMs ? 1 : 0;
    return std::min(byTime, gpuCeiling(gpuName));
}

int LevelFit::gpuCeiling(std::string_view gpuName) {
    const std::string name = lowered(gpuName);
    // Families a phone still carries years after they were new: the oldest draw the low level, the
    // next the medium. A name not listed (or none) leaves it to the frame times.
    static constexpr std::array<std::string_view, 6> kLow{"mali-4", "mali-t6", "adreno (tm) 3", "adreno (tm) 4",
                                                          "powervr sgx", "videocore"};
    static constexpr std::array<std::string_view, 5> kMedium{"mali-t7", "mali-t8", "mali-g3", "adreno (tm) 5",
                                                             "powervr rogue ge"};
    auto any = [&](auto& list) {
        return std::any_of(list.begin(), list.end(), [&](std::string_view s) { return name.find(s) != std::string::npos; });
    };
    if (any(kLow)) return 0;
    if (any(kMedium)) return 1;
    return 2;
}

void ScaleBudget::reset(float levelShare) {
    share_ = levelShare;
    seen_ = 0;
    // A share already at or under the floor has nowhere to go, so no frames are timed for it.
    settled_ = share_ <= kFloor;
    times_.clear();
}

bool ScaleBudget::onFrame(float ms) {
    if (settled_) return false;
    if (++seen_ <= kSettleFrames) return false;
    times_.push_back(ms);
    if (static_cast<int>(times_.size()) < kTimedFrames) return false;
    const float median = medianOf(times_);
    times_.clear();
    seen_ = 0;
    if (median <= kBudgetMs) {
        settled_ = true;
        return false;
    }
    // From 1 the share goes 0.85, 0.72, 0.61, 0.52, and then 0.44 is raised to the floor of 0.45,
    // which settles it.
    share_ = std::max(kFloor, share_ * kStep);
    settled_ = share_ <= kFloor;
    return true;
}

}  // namespace engine
