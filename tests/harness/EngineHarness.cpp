/*
 * Drives an engine by hand for tests. The touch, key and pad helpers build a platform event and
 * pass it to event(), which notes it if a recording runs and queues it for the next frame. Loads
 * and waits come down to step(), which moves the platform's clock and the engine together and
 * counts frames. That count stamps recorded events, and replay() uses the stamps to give them back
 * before the same frames.
 */
#include "harness/EngineHarness.hpp"

#include <atomic>
#include <random>
#include <unistd.h>

namespace vtest {

// The counter tells apart folders of one process, the process id those of tests running side by
// side, and the random number those left by an earlier process with the same id.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("vantor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights from the folder, and without them its entries could not be
    // removed. The error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// The platform needs the folder's path, so `dir` is declared first; it is also destroyed last,
// after the engine and platform.
EngineHarness::EngineHarness(engine::SceneTable table, int width, int height)
    : platform(dir.file("settings.txt"), width, height), engine(platform, std::move(table)) {}

EngineHarness::~EngineHarness() = default;

void EngineHarness::load(int buildIndex) { finish(engine.scenes().loadSceneAsync(buildIndex)); }

void EngineHarness::load(const std::string& name) { finish(engine.scenes().loadSceneAsync(name)); }

void EngineHarness::finish(const std::shared_ptr<engine::LoadOperation>& op) {
    // A scene built in steps takes a frame a step; one built in one call is live after one frame.
    do step();
    while (!op->isDone());
}

void EngineHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        platform.clock += dt;
        engine.frame(dt);
        ++framesStepped;
    }
}

void EngineHarness::stepSeconds(double seconds, float dt) {
    // The slack is taken off the end, so the loop may stop that much short instead of stepping one
    // more frame over a rounding difference.
    double end = engine.time().time + seconds - engine::Scheduler::kWaitSlack;
    while (engine.time().time < end) step(1, dt);
}

using T = engine::PlatformEvent::Type;

void EngineHarness::touchDown(long long f, float x, float y) { event({T::TouchDown, f, x, y}); }
void EngineHarness::touchMove(long long f, float x, float y) { event({T::TouchMove, f, x, y}); }
void EngineHarness::touchUp(long long f, float x, float y) { event({T::TouchUp, f, x, y}); }
void EngineHarness::key(int k, bool down) { event({down ? T::KeyDown : T::KeyUp, 0, 0, 0, k}); }
void EngineHarness::padButton(int b, bool down, long long pad) {
    event({down ? T::GamepadButtonDown : T::GamepadButtonUp, pad, 0, 0, b});
}
void EngineHarness::padAxis(int axis, float value, long long pad) {
    event({T::GamepadAxis, pad, 0, 0, axis, value});
}

void EngineHarness::event(engine::PlatformEvent e) {
    // With recording begun at frame 100, an event given after three more steps is stamped 3.
    if (recording_) recorded_.entries.push_back({framesStepped - recordStart_, e});
    platform.push(e);
}

void EngineHarness::startRecording() {
    // stopRecording() moves the old recording out, so it is set afresh here.
    recorded_ = {};
    recordStart_ = framesStepped;
    recording_ = true;
}

InputRecording EngineHarness::stopRecording() {
    recording_ = false;
    recorded_.frames = framesStepped - recordStart_;
    return std::move(recorded_);
}

void EngineHarness::replay(const InputRecording& recording, float dt) {
    std::size_t next = 0;
    // After ten recorded frames f runs from 0 to 9; an event stamped 10 is left for the loop
    // below.
    for (long f = 0; f < recording.frames; ++f) {
        while (next < recording.entries.size() && recording.entries[next].frame <= f) event(recording.entries[next++].event);
        step(1, dt);
    }
    // Events given after the last recorded frame go in for the next one.
    while (next < recording.entries.size()) event(recording.entries[next++].event);
}

}  // namespace vtest
