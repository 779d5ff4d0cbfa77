#pragma once
// Boots an engine on the headless backend for a test: a temporary settings folder, a scene table,
// a fixed frame time, and helpers to inject input and step frames.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

namespace vtest {

/// @brief A fresh temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// @brief Input events as a test (or a player) gave them, each with the frame it came before, counted
/// from the start of the recording.
struct InputRecording {
    struct Entry {
        long frame;
        engine::PlatformEvent event;
    };
    std::vector<Entry> entries;
    long frames = 0;  ///< frames stepped while recording
};

/// @brief An engine with no window, no GL and no sound, stepped by hand.
///
/// Subsystems (input, physics, ...) are not added here: a test adds those it needs with
/// engine.addSubsystem and provides them (engine.provide<engine::PhysicsWorld>(world)).
class EngineHarness {
public:
    explicit EngineHarness(engine::SceneTable table = {}, int width = 1280, int height = 720);
    ~EngineHarness();

    /// @brief Requests a load by build index and steps until it is done (one frame unless the scene is
    /// built in steps), so the scene is live and created.
    void load(int buildIndex);
    void load(const std::string& name);
    /// @brief Steps until `op` is done, at least one frame.
    void finish(const std::shared_ptr<engine::LoadOperation>& op);
    /// @brief Steps `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = kFrame);
    /// @brief Steps whole frames of `dt` until at least `seconds` of game time have passed.
    void stepSeconds(double seconds, float dt = kFrame);

    // Input injection: queued for the next frame. Positions in pixels from the bottom-left corner.
    void touchDown(long long finger, float x, float y);
    void touchMove(long long finger, float x, float y);
    void touchUp(long long finger, float x, float y);
    void key(int key, bool down);
    void padButton(int button, bool down, long long pad = 0);
    void padAxis(int axis, float value, long long pad = 0);
    void event(engine::PlatformEvent e);

    /// @brief From now on, every injected event is kept with its frame.
    void startRecording();
    /// @brief Ends the recording and hands it over.
    InputRecording stopRecording();
    /// @brief Plays a recording back: each event before the frame it came before, stepping as many
    /// frames (of `dt`) as were recorded.
    void replay(const InputRecording& recording, float dt = kFrame);

    static constexpr float kFrame = 1.0f / 60.0f;

    TempDir dir;
    long framesStepped = 0;
    engine::HeadlessPlatform platform;
    engine::Engine engine;

private:
    bool recording_ = false;
    long recordStart_ = 0;
    InputRecording recorded_;
};

}  // namespace vtest
