#include "engine/core/Engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.hpp"
#include "engine/settings/SettingsStore.hpp"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
// Every engine alive, oldest first: when the current one goes, the newest left becomes current.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> live;
    return live;
}

// An engine is current while it runs a frame or tears down, so two engines in one process each see
// their own services and state from their behaviours.
class CurrentWhile {
public:
    explicit CurrentWhile(Engine* engine) : outer_(gCurrent) { gCurrent = engine; }
    ~CurrentWhile() { gCurrent = outer_; }
    CurrentWhile(const CurrentWhile&) = delete;
    CurrentWhile& operator=(const CurrentWhile&) = delete;

private:
    Engine* outer_;
};
}  // namespace

Engine::Engine(Platform& platform, SceneTable table)
    : platform_(&platform), scheduler_(time_) {
    liveEngines().push_back(this);
    gCurrent = this;
    scenes_ = std::make_unique<SceneManager>(std::move(table));
    scenes_->setUnloadListener([this] {
        for (Subsystem* s : subsystems_) s->afterSceneUnload();
    });
    settings_ = std::make_unique<SettingsStore>(platform.openSettingsStorage(), debugLog);
}

PixelRect Engine::interfaceArea() {
    PixelRect safe = platform_->safeArea();
    const PixelRect& c = overlayCover;
    if (c.width <= 0 || c.height <= 0) return safe;
    // The strip stands along the top or the bottom edge: the area ends where it begins.
    const float top = safe.y + safe.height;
    if (c.y + c.height * 0.5f > safe.y + safe.height * 0.5f) {
        safe.height = std::max(0.0f, std::min(top, c.y) - safe.y);
    } else {
        const float from = std::max(safe.y, c.y + c.height);
        safe.height = std::max(0.0f, top - from);
        safe.y = from;
    }
    return safe;
}

Engine::~Engine() {
    {
        CurrentWhile current(this);
        // Objects first (their components may still talk to the engine), then the rest.
        scenes_->unloadAll();
        if (settings_->hasPendingChanges()) settings_->save();
        scenes_.reset();
    }
    std::erase(liveEngines(), this);
    if (gCurrent == this) gCurrent = liveEngines().empty() ? nullptr : liveEngines().back();
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::hasCurrent() { return gCurrent != nullptr; }

void Engine::frame() {
    CurrentWhile current(this);
    pollFrameEvents();
    double now = platform_->clockSeconds();
    float dt;
    if (clockRestart_) {
        // The first frame, and the first after coming back from the background, count as one short frame.
        dt = targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : 1.0f / 60.0f;
        clockRestart_ = false;
    } else {
        // A steady clock that steps backwards, or jumps further than any stall (a clock set by hand, a
        // broken or faked one), counts as one frame of the longest length: game time neither stops
        // nor leaps by a day.
        const double step = now - lastClock_;
        dt = step < 0.0 || step > kClockJump ? time_.maximumDeltaTime : static_cast<float>(step);
    }
    lastClock_ = now;
    const double framePeriod = targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    runFrame(dt, framePeriod * loadStepShare);
    // In the background nothing is drawn; a slow tick keeps the app alive without spinning the CPU.
    const double period = inBackground_ ? 0.1 : targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0;
    if (period > 0.0) {
        // Never longer than one period from now: a clock that stepped back during the frame would
        // otherwise leave the deadline far ahead, and the game asleep, deaf to a quit.
        double deadline = lastClock_ + period;
        const double after = platform_->clockSeconds();
        if (deadline - after > period) deadline = after + period;
        platform_->waitUntil(deadline);
    }
}

void Engine::frame(float deltaTime) {
    CurrentWhile current(this);
    pollFrameEvents();
    clockRestart_ = false;
    lastClock_ = platform_->clockSeconds();
    runFrame(deltaTime);
}

void Engine::pollFrameEvents() {
    events_.clear();
    platform_->pollEvents(events_);
    // Lifecycle first: coming back from the background restarts the clock before this frame is measured.
    handleLifecycle(events_);
    for (Subsystem* s : subsystems_) s->filterEvents(events_);
}

void Engine::setBackground(bool on) {
    if (on == inBackground_) return;
    inBackground_ = on;
    if (on) {
        // A phone may kill a background app without warning: whatever the player earned must be on disk.
        if (settings_->hasPendingChanges()) settings_->save();
    } else {
        restartClock();
    }
    for (Subsystem* s : subsystems_) s->onBackground(on);
    scenes_->broadcastApplicationPause(on);
}

void Engine::handleLifecycle(const std::vector<PlatformEvent>& events) {
    for (const PlatformEvent& e : events) {
        switch (e.type) {
            case PlatformEvent::Type::FocusLost:
            case PlatformEvent::Type::Background: setBackground(true); break;
            case PlatformEvent::Type::FocusGained:
            case PlatformEvent::Type::Foreground: setBackground(false); break;
            case PlatformEvent::Type::Quit:
                if (settings_->hasPendingChanges()) settings_->save();
                platform_->quit();
                break;
            default: break;
        }
    }
}

void Engine::runFrame(float deltaTime, double loadBudget) {
    time_.realDeltaTime = std::max(deltaTime, 0.0f);
    time_.deltaTime = std::clamp(deltaTime, 0.0f, time_.maximumDeltaTime);
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // 1. input snapshot
    for (Subsystem* s : subsystems_) s->beginFrame(events_);
    // 2. a finished load is swapped in and created
    if (loadBudget > 0.0) scenes_->applyPendingLoad(loadBudget, [this] { return platform_->clockSeconds(); });
    else scenes_->applyPendingLoad();
    // 3. per-frame steps
    scenes_->runUpdates();
    // 4. due sequences
    scheduler_.tick();
    // 5. late per-frame steps
    scenes_->runLateUpdates();
    // 6. physics
    for (Subsystem* s : subsystems_) s->afterLateUpdate();
    // 7. end-of-frame destruction
    scenes_->destroyMarked();
    // 8. render
    pictureHeld_ = false;
    if (!inBackground_) {
        for (Subsystem* s : subsystems_) s->render();
        if (!pictureHeld_) platform_->present();
    }
    // 9. audio and the rest
    for (Subsystem* s : subsystems_) s->endFrame();
}

void Engine::run() {
    while (!platform_->quitRequested()) frame();
    if (settings_->hasPendingChanges()) settings_->save();
}

}  // namespace engine
