#pragma once
#include <memory>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Sequence.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/core/Platform.hpp"

namespace engine {

class SettingsStore;

/// @brief The runtime: owns time, the sequences, the scenes and the settings store, and runs the frame.
///
/// One engine is current at a time: the newest, and any engine while it runs a frame or is destroyed, so
/// two engines in one process do not cross. Components reach their subsystems through its service slots
/// (Engine::current().service<Input>(), or engine::tryService<Input>() where one may be absent).
class Engine {
public:
    Engine(Platform& platform, SceneTable table);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    Platform& platform() { return *platform_; }
    Time& time() { return time_; }
    Scheduler& sequences() { return scheduler_; }
    SceneManager& scenes() { return *scenes_; }
    SettingsStore& settings() { return *settings_; }

    /// @brief Adds a subsystem; it takes its turns in the frame in the order added. Not owned.
    void addSubsystem(Subsystem& s) { subsystems_.push_back(&s); }
    /// @brief Takes a subsystem out of the frame (before it is destroyed).
    void removeSubsystem(Subsystem& s) { std::erase(subsystems_, &s); }

    /// @brief The service of type T (Input, Ui, PhysicsWorld, Renderer, AudioSystem, AdService); stops
    /// the program with a line naming T when none was provided.
    template <class T>
    T& service() const { return services_.get<T>(); }
    /// @brief The service of type T, or null where none was provided (bare core tests, tools).
    template <class T>
    T* tryService() const { return services_.find<T>(); }
    /// @brief Fills T's slot, e.g. provide<AdService>(network); whoever boots the engine does this.
    template <class T>
    void provide(std::type_identity_t<T>& s) { services_.provide<T>(s); }
    /// @brief Empties T's slot if it still holds `s`.
    template <class T>
    void withdraw(const std::type_identity_t<T>& s) { services_.withdraw<T>(s); }
    /// @brief State a library keeps per engine (one T, made on first use, gone with the engine).
    template <class T>
    T& local() { return locals_.get<T>(); }

    /// @brief A step of the steady clock longer than this between two frames is not a frame's length
    /// but the clock itself jumping: it counts as the longest frame (Time::maximumDeltaTime).
    static constexpr double kClockJump = 60.0;
    /// @brief Frame rate the limiter aims for; 0 = unlimited.
    int targetFrameRate = 60;
    /// @brief The share of a frame's period (1 / targetFrameRate, or 1/60 s uncapped) a staged load's
    /// steps may fill in a frame of the clocked loop, frame(): steps lighter than that share a frame
    /// instead of costing a whole drawn frame each. Frames of a fixed length, frame(dt), run one step.
    double loadStepShare = 1.0;
    /// @brief The interface to draw this frame; filled by the UI, drawn by the renderer.
    UiDrawList uiDrawList;
    /// @brief Drawn over the interface: whatever covers the whole game (an advertisement, the banner).
    UiDrawList overlayDrawList;
    /// @brief A strip of the window the overlay keeps covered for good (the banner), empty for none:
    /// the interface lays out clear of it, as of a notch.
    PixelRect overlayCover;
    /// @brief Where the interface may lay out: the platform's safe area less the overlay's strip.
    PixelRect interfaceArea();

    /// @brief Runs one frame whose length is measured on the platform clock.
    void frame();
    /// @brief Runs one frame of exactly `deltaTime` seconds (tests, fixed-step tools).
    void frame(float deltaTime);
    /// @brief Runs frames until the platform asks to quit; saves pending settings on the way out.
    void run();

    /// @brief For the render step: the picture on screen is already this frame's (nothing in it
    /// changed), so the frame is not presented and the window keeps showing it.
    void holdPicture() { pictureHeld_ = true; }
    /// @brief The last frame's picture was held rather than presented.
    bool pictureHeld() const { return pictureHeld_; }

    /// @brief True while the app is in the background.
    bool inBackground() const { return inBackground_; }
    /// @brief Restarts the frame clock so the next frame does not carry the time spent away.
    void restartClock() { clockRestart_ = true; }
    /// @brief Goes to or comes back from the background now: saves pending settings, holds the sound
    /// and tells every scene. Frames call it for the platform's events; a browser calls it from inside
    /// its own visibility event, since a hidden page runs no frame that could do it later.
    void setBackground(bool on);

private:
    void pollFrameEvents();
    /// `loadBudget`: seconds of the platform clock a staged load's steps may take this frame (0: one step).
    void runFrame(float deltaTime, double loadBudget = 0.0);
    void handleLifecycle(const std::vector<PlatformEvent>& events);

    Platform* platform_;
    Services services_;
    // Before the scenes: objects of the scenes may point into these until the very end.
    EngineLocals locals_;
    Time time_;
    Scheduler scheduler_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<SettingsStore> settings_;
    std::vector<Subsystem*> subsystems_;
    std::vector<PlatformEvent> events_;
    double lastClock_ = 0;
    bool clockRestart_ = true;
    bool inBackground_ = false;
    bool pictureHeld_ = false;
};

/// @brief The current engine's service of type T, or null with no engine or no such service.
template <class T>
T* tryService() {
    return Engine::hasCurrent() ? Engine::current().tryService<T>() : nullptr;
}

/// @brief Shorthands for the current engine.
inline Time& gameTime() { return Engine::current().time(); }
inline float deltaTime() { return Engine::current().time().deltaTime; }

}  // namespace engine
