#pragma once
#include <string_view>
#include <vector>

namespace engine {

/// @brief How many samples a quality level's own anti-aliasing may take on this device.
///
/// A level asks for a count; the device gets the highest count that keeps the frame within budget.
/// A software renderer resolves every sample on the CPU (four samples cost it about four times the
/// frame), so it starts without. Elsewhere the first frames at a count are timed: when their median
/// is over the budget, the count halves (8, 4, 2, then none) and the next frames are timed again.
/// It only ever steps down, so the picture settles within a few seconds and never flickers between
/// counts; choosing the level again starts over.
class SampleBudget {
public:
    /// A frame longer than this (under 25 a second) is over budget.
    static constexpr float kBudgetMs = 40.0f;
    /// Frames skipped after each change (buffers are made, programs compiled) and frames then timed.
    static constexpr int kSettleFrames = 10;
    static constexpr int kTimedFrames = 30;

    /// @brief Starts over at `asked` samples (already clamped to what the device has).
    void reset(int asked, bool softwareDevice);
    /// @brief Takes one frame's length in milliseconds; true when the count has just changed.
    bool onFrame(float ms);
    int samples() const { return samples_; }
    /// @brief Still timing frames (the count may yet step down).
    bool probing() const { return samples_ > 0 && !settled_; }

    /// @brief A renderer that draws on the CPU, told by the name the GL driver gives itself.
    static bool isSoftwareRenderer(std::string_view glRendererName);
    /// @brief Whether a software renderer shades on threads of its own, so that commands handed over part
    /// way through a frame are shaded while the rest are still being set up. Mesa's llvmpipe starts
    /// `LP_NUM_THREADS` of them (`lpNumThreads`, null when unset), else one a processor the process may
    /// run on, and none when that is one: then it shades each part on the caller's thread as it is
    /// handed over, and every extra part only costs the frame another pass over its tiles.
    static bool shadesOnItsOwnThreads(std::string_view glRendererName, const char* lpNumThreads, int processors);
    /// @brief The processors this process may run on (its affinity where the system tells it).
    static int processorsForThisProcess();

private:
    int samples_ = 0;
    int seen_ = 0;
    bool settled_ = true;
    std::vector<float> times_;
};

}  // namespace engine
