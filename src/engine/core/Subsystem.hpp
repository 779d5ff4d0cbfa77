#pragma once
#include <vector>

#include "engine/core/Platform.hpp"

namespace engine {

/// @brief A part of the engine that takes a turn in the frame (input, ui, physics, render, audio).
/// Subsystems are called in the order they were added to the engine.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// @brief Step 1, before any subsystem sees the events: may take some of them away or add some
    /// (an overlay that owns the screen keeps the game beneath from hearing the fingers).
    virtual void filterEvents(std::vector<PlatformEvent>& /*events*/) {}
    /// @brief Step 1: this frame's platform events (input snapshot, pointer routing).
    virtual void beginFrame(const std::vector<PlatformEvent>& /*events*/) {}
    /// @brief Step 2, once a load has destroyed the scene it replaces (before a one-call build, or as a
    /// staged build is swapped in): device copies only that scene used can go before the next one needs room.
    virtual void afterSceneUnload() {}
    /// @brief Step 6: after the late updates (physics sync and trigger entries).
    virtual void afterLateUpdate() {}
    /// @brief Step 8: draw.
    virtual void render() {}
    /// @brief Step 9: after drawing (audio follows its objects).
    virtual void endFrame() {}
    /// @brief The app went to the background (true) or came back (false).
    virtual void onBackground(bool /*inBackground*/) {}
};

}  // namespace engine
