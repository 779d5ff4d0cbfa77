#pragma once
// A long run of the whole game on the headless harness under seeded random input: taps anywhere and on
// every shown control, drags, keys, pad buttons and sticks, pads unplugged and plugged back, trips to
// the background, multi-second frames and odd window sizes, across every scene, reached through the
// menu and by loading directly. Once a second of game time it checks what must always hold, and it
// says what broke, when, and after which inputs.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "harness/GameHarness.hpp"

namespace vsoak {

struct Options {
    std::uint64_t seed = 1;
    double gameSeconds = 600;  ///< game time to reach
    /// Live heap may grow this much over what the warm-up (every scene loaded once) needed.
    double memoryToleranceBytes = 48.0 * 1024 * 1024;
    double memoryToleranceFraction = 0.25;
    std::size_t maxSequences = 6000;
    bool verbose = false;
    /// Seconds of game time between progress lines; 0 for none.
    double reportEvery = 0;
};

struct Figures {
    double gameSeconds = 0;
    double wallSeconds = 0;
    long frames = 0;
    long actions = 0;
    long checks = 0;
    std::size_t rssStart = 0, rssEnd = 0, rssPeak = 0;
    std::size_t heapBaseline = 0, heapEnd = 0, heapPeak = 0;
    std::size_t maxSequences = 0;
    std::size_t maxObjects = 0;
    long deaths = 0, reviveOffers = 0;
    int maxVoices = 0;
    std::map<std::string, long> sceneLoads;  ///< by scene name, every load that completed
    std::map<std::string, long> actionCounts;
    std::vector<std::string> failures;
};

/// Heap bytes in use now (the allocator's own count; ASan's under the sanitizers).
std::size_t liveHeapBytes();
/// Resident set of this process, in bytes.
std::size_t residentBytes();

class Soak {
public:
    explicit Soak(Options options);
    Figures run();

private:
    // Input.
    void act();
    void tapAt(float x, float y, int holdFrames);
    void tapShownControl();
    void drag(int fingers);
    void pressKey();
    void padButtons();
    void padSticks();
    void replugPad();
    void backgroundTrip();
    void longFrame();
    void resize();
    void loadDirectly();
    void throughTheMenu();
    void faceTheVantor();
    void march();

    // Time.
    void frame(float dt);
    void frames(int n);
    float normalDt();

    // Checks.
    void check();
    void checkSettings(const std::map<std::string, std::int32_t, std::less<>>& values);
    void checkFreshScene(engine::Scene& scene);
    bool reviving(engine::Scene& scene) const;
    void fail(const std::string& what);
    void note(const std::string& action);

    Options o_;
    Figures f_;
    std::mt19937_64 rng_;
    vtest::GameHarness h_;
    long long nextFinger_ = 100;
    std::deque<std::string> recent_;
    double nextCheck_ = 1.0;
    double nextReport_ = 0;
    double nextDirectLoad_ = 30;
    bool warm_ = false;
    bool wasDead_ = false, wasOffered_ = false;
    // What the soak holds, for the check that nothing moves the player by itself.
    bool inputAction_ = false;
    bool padLean_[2] = {false, false};
    bool heldThisSecond_ = true, heldLastSecond_ = true;
    const engine::Scene* stillScene_ = nullptr;
    engine::Vec3 stillAt_{0};
    // Per scene name: objects at its first check after its first load.
    std::map<std::string, std::size_t> objectsAtLoad_;
    std::size_t persistentAtStart_ = 0;
    std::map<std::string, bool> earned_;
    const engine::Scene* lastScene_ = nullptr;
    double menuStartSince_ = -1;
    double sceneSince_ = 0, stuckSince_ = -1;
};

}  // namespace vsoak
