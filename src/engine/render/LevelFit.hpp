#pragma once
#include <string_view>
#include <vector>

namespace engine {

/// @brief The quality level a device gets before its player has chosen one, from how long its frames take.
///
/// A phone's screen does not tell how strong its GPU is, and the high level at three device pixels
/// a CSS pixel is several times the work of a desktop's window. The first frames are timed (the
/// first few skipped: they compile programs and make the font's pictures); their median picks the
/// level, and the name the GPU gives itself, where the browser tells it, can only lower that pick.
class LevelFit {
public:
    static constexpr int kSettleFrames = 20;
    static constexpr int kTimedFrames = 60;
    /// Medians at or under these keep level 2 and level 1: a light screen already missing 60 frames a
    /// second (under 45 a second) will not hold 30 in a match at the high level, and one under 25 a
    /// second not at the medium level either.
    static constexpr float kHighMs = 22.0f;
    static constexpr float kMediumMs = 40.0f;

    /// @brief Starts timing; `gpuName` is the device's own name for its GPU (empty when unknown).
    void start(std::string_view gpuName);
    /// @brief Stops timing without a pick (the player chose a level).
    void cancel() { timing_ = false; }
    /// @brief Takes one frame's length in milliseconds; true when the level has just been picked.
    bool onFrame(float ms);
    /// @brief Frames after this one are settling again (the page came back from the background).
    void settleAgain() { seen_ = 0; }
    bool timing() const { return timing_; }
    bool picked() const { return picked_; }
    int level() const { return level_; }
    float medianMs() const { return median_; }

    /// @brief The level for a median frame length and a GPU name.
    static int levelFor(float medianMs, std::string_view gpuName);
    /// @brief The highest level a GPU of this name is given (2 where the name says nothing).
    static int gpuCeiling(std::string_view gpuName);

private:
    bool timing_ = false;
    bool picked_ = false;
    int level_ = 2;
    int ceiling_ = 2;
    int seen_ = 0;
    float median_ = 0;
    std::vector<float> times_;
};

/// @brief The share of the window's pixels the world is drawn at, fitted down while frames stay slow.
///
/// Once the anti-aliasing has stepped as far down as it goes, frames still over the budget draw the
/// world at fewer pixels: the share steps down by kStep (to no less than kFloor) and the next frames
/// are timed again. It only ever steps down; choosing the level again starts over.
class ScaleBudget {
public:
    static constexpr float kBudgetMs = 40.0f;
    static constexpr int kSettleFrames = 10;
    static constexpr int kTimedFrames = 30;
    static constexpr float kStep = 0.85f;
    static constexpr float kFloor = 0.45f;

    /// @brief Starts over at the level's own share.
    void reset(float levelShare);
    /// @brief Takes one frame's length in milliseconds; true when the share has just changed.
    bool onFrame(float ms);
    /// @brief Frames after this one are settling again.
    void settleAgain() { seen_ = 0; times_.clear(); }
    float share() const { return share_; }
    bool settled() const { return settled_; }

private:
    float share_ = 1;
    int seen_ = 0;
    bool settled_ = true;
    std::vector<float> times_;
};

}  // namespace engine
