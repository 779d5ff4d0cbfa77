#pragma once
#include <cstdint>

namespace engine {

/// @brief Game time: the frame's measured length, never scaled.
struct Time {
    /// @brief Length of this frame in seconds.
    float deltaTime = 0.0f;
    /// @brief Length of this frame as measured, before the cap below (for frame-rate readings).
    float realDeltaTime = 0.0f;
    /// @brief Seconds of game time since the engine started, at this frame.
    double time = 0.0;
    /// @brief Frames run so far; the first frame is 1.
    std::uint64_t frameCount = 0;
    /// @brief A frame longer than this (a stall, a debugger) counts as this long.
    float maximumDeltaTime = 0.5f;
};

}  // namespace engine
