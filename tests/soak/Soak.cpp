/*
 * Plays the game with random input for a set span of game time and watches that its state stays
 * sound. run() loads the scenes once to learn how much memory they need, then calls act() until
 * the game clock reaches the limit. The actions feed touches, keys, pads and system events to the
 * harness and advance time through frame(), which also spots new scenes and calls check() about
 * once per game second. fail() records what is wrong and lets the run go on, so one run can report
 * several faults. The random choices here draw from the one generator rng_, so an added or removed
 * draw changes all that follows it.
 */
#include "soak/Soak.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestMap.hpp"
#include "engine/core/Keys.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "soak/Hands.hpp"
#include "match/ReviveMenu.hpp"
#include "monster/VantorAI.hpp"
#include "engine/render/Drawable.hpp"
#include "state/SettingsKeys.hpp"
#include "harness/GameStateAccess.hpp"

#if defined(__SANITIZE_ADDRESS__)
// GCC tells of the address sanitizer by this macro, Clang through __has_feature. The second test
// is nested because a preprocessor without __has_feature could not parse its call in the same
// condition.
#define VANTOR_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_SOAK_ASAN 1
#endif
#endif

#ifdef VANTOR_SOAK_ASAN
#include <cstddef>
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace vsoak {

using engine::PlatformEvent;
using T = engine::PlatformEvent::Type;

// Bytes the program has allocated and not yet freed, which check() compares with the warm-up's
// figure. The sanitizer puts its own allocator in place of malloc, so the C library's count would
// miss those blocks and the runtime is asked instead.
std::size_t liveHeapBytes() {
#ifdef VANTOR_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    // Large blocks are mapped on their own and counted in hblkhd, not uordblks; without the sum a
    // leak of big buffers would not show.
    return m.uordblks + m.hblkhd;
#endif
}

// Memory the system keeps in RAM for this process. The file counts in pages, total size first and
// resident second, so the first number is read only to get past it. If the file cannot be read,
// the result is 0.
std::size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

namespace {

// The maps' own idea of their ground, to hold the player to it.
struct MapGround {
    float halfSize = 80;
    // Height of the ground at a given x and z.
    std::function<float(float, float)> height;
};

// Ground of a playable map, or null for any other scene; callers also use the null to tell a match
// from a menu. The first call builds all three layouts and they stay for the life of the process,
// so the returned pointer does not expire.
const MapGround* groundOf(int buildIndex) {
    static const content::ForestLayout forest = content::makeForestLayout();
    static const content::DesertLayout desert = content::makeDesertLayout();
    static const content::FarmLayout farm = content::makeFarmLayout();
    static const MapGround grounds[] = {
        {forest.halfSize, content::forestMap(forest).groundHeight},
        {desert.halfSize, content::desertMap(desert).groundHeight},
        {farm.halfSize, content::farmMap(farm).groundHeight},
    };
    switch (buildIndex) {
        case content::kForest: return &grounds[0];
        case content::kDesert: return &grounds[1];
        case content::kFarming: return &grounds[2];
        default: return nullptr;
    }
}

// One component that is infinite or not a number is enough to fail the whole value.
bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(engine::Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

std::string describe(engine::Vec3 v) {
    char b[96];
    // Huge coordinates print dozens of digits each; snprintf cuts the text at 95 characters rather
    // than run past the buffer.
    std::snprintf(b, sizeof b, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return b;
}

// Name for reports, and the key under which loads and opening object counts are kept. A scene
// outside the four listed goes by its own name, or by its index, such as "#7", when it has none.
std::string sceneLabel(engine::Scene& s) {
    switch (s.buildIndex()) {
        case content::kWinScreen: return "Win";
        case content::kForest: return "Forest";
        case content::kDesert: return "Desert";
        case content::kFarming: return "Farming";
        default: return s.name().empty() ? "#" + std::to_string(s.buildIndex()) : s.name();
    }
}

// Name of the empty object that frame() adds to a scene once it has been counted.
constexpr const char* kMarker = "Soak Marker";

}  // namespace

// Stores the options and seeds the generator, so the same seed gives the same sequence of draws.
Soak::Soak(Options options) : o_(options), rng_(options.seed) {
    // A second pad, so one can be pulled out while the other stays.
    h_.event({T::GamepadAdded, 0});
    // The pad actions choose between ids 0 and 1, so both must be plugged in before the first of
    // them.
    h_.event({T::GamepadAdded, 1});
}

// ---------------------------------------------------------------------------------------------- time

float Soak::normalDt() {
    // A draw below 0.70 gives a 60 Hz frame, the next 0.18 a 30 Hz one and the next 0.06 a 120 Hz
    // one; the last 0.06 gives any length from 1 to 120 ms. A draw of 0.90, for example, passes
    // the first two tests and returns 1/120 s.
    std::uniform_real_distribution<double> u(0, 1);
    const double r = u(rng_);
    if (r < 0.70) return 1.0f / 60.0f;
    if (r < 0.88) return 1.0f / 30.0f;
    if (r < 0.94) return 1.0f / 120.0f;
    return static_cast<float>(std::uniform_real_distribution<double>(0.001, 0.12)(rng_));
}

// Steps the game once by dt seconds, then updates the counters and the checks that depend on
// seeing single frames. Actions should advance time through here: a step made straight on the
// harness is neither counted nor watched.
void Soak::frame(float dt) {
    h_.step(1, dt);
    ++f_.frames;
    // Counts only the change from alive to dead, so a death that lasts 200 frames is one death.
    // The offer below is counted the same way, and the old values must be replaced after the
    // comparison.
    if (vtest::match().Dead.isDead && !wasDead_) ++f_.deaths;
    if (vtest::match().Dead.reviveMenuEnabled && !wasOffered_) ++f_.reviveOffers;
    wasDead_ = vtest::match().Dead.isDead;
    // Collects input over the whole second for the check that an idle player stays put. One frame
    // with an action under way or a pad left leaning is enough to excuse that second.
    if (inputAction_ || padLean_[0] || padLean_[1]) heldThisSecond_ = true;

    wasOffered_ = vtest::match().Dead.reviveMenuEnabled;
    engine::Scene& active = h_.engine.scenes().activeScene();
    const auto& objs = active.objects();
    // A new scene has no marker yet: count the load and mark it.
    const bool marked = &active == lastScene_ && !objs.empty() && objs.back()->name() == kMarker;
    if (!marked && active.isLive()) {
        // An empty scene met before any other has been seen is not counted as a load.
        if (lastScene_ != nullptr || !objs.empty()) ++f_.sceneLoads[sceneLabel(active)];
        checkFreshScene(active);
        // Start of the scene's age, which check() uses to allow for the walk-in.
        sceneSince_ = h_.engine.time().time;
        active.createObject(kMarker);
        lastScene_ = &active;
    }
    // The grace after a revive: alive, the offer closed, fear effects off. Not a frame shows the Vantor.
    const auto& d = vtest::match().Dead;
    if (groundOf(active.buildIndex()) && !d.isDead && !d.reviveMenuEnabled && !d.canStaticEffect) {
        engine::SceneObject* vantor = active.find("Vantor");
        const auto* ai = vantor ? vantor->getComponent<game::VantorAI>() : nullptr;
        if (ai && ai->vantorRenderer && ai->vantorRenderer->enabled()) fail("the Vantor showed during the grace");
    }
    if (h_.engine.time().time >= nextCheck_) {
        check();
        // Moves to the next whole second: a check at 12.34 s sets the next for 13.0. After a frame
        // of several seconds there is one check, not one for each second passed.
        nextCheck_ = std::floor(h_.engine.time().time) + 1.0;
    }
}

// Steps up to n ordinary frames and stops early when the game time runs out. Actions send their
// release events after this and follow them with a direct frame(), so a release is still stepped
// when the time is up.
void Soak::frames(int n) {
    for (int i = 0; i < n && h_.engine.time().time < o_.gameSeconds; ++i) frame(normalDt());
}

// ---------------------------------------------------------------------------------------------- input

void Soak::note(const std::string& action) {
    // Every action reports here before or as it begins; the text up to the first space is its
    // kind. "tap-control Yes Button" is counted under "tap-control".
    ++f_.actions;
    const std::string kind = action.substr(0, action.find(' '));
    // These four kinds hold no control, so a player who walks during them is moving without input.
    // Any new kind counts as input unless it is listed here.
    inputAction_ = kind != "idle" && kind != "long-frame" && kind != "resize" && kind != "load";
    ++f_.actionCounts[action.substr(0, action.find(' '))];
    char t[32];
    std::snprintf(t, sizeof t, "%.2f ", h_.engine.time().time);
    recent_.push_back(t + action);
    // Keeps the last 24 actions, which fail() prints as the way that led to a failure.
    if (recent_.size() > 24) recent_.pop_front();
    if (o_.verbose) std::printf("  %s%s\n", t, action.c_str());
}

// Taps at a pixel position with a finger id of its own, so it cannot be confused with a finger
// from an earlier action. The extra frame lets the game see the lift before the next action
// begins.
void Soak::tapAt(float x, float y, int holdFrames) {
    const long long finger = nextFinger_++;
    h_.touchDown(finger, x, y);
    frames(holdFrames);
    h_.touchUp(finger, x, y);
    frame(normalDt());
}

// Taps the centre of a random control from those now shown. Controls are gathered from the active
// scene and from the persistent one, whose objects outlive a load.
void Soak::tapShownControl() {
    struct Shown {
        std::string name;
        float x, y;
    };
    std::vector<Shown> shown;
    auto collect = [&](engine::Scene& s) {
        for (const auto& o : s.objects()) {
            if (o->isDestroyed() || !o->activeInHierarchy()) continue;
            // The first of the four kinds found stands for the object, so an object with two of
            // them is listed once and is no likelier to be picked.
            engine::Widget* w = o->getComponent<engine::Button>();
            if (!w) w = o->getComponent<engine::Toggle>();
            if (!w) w = o->getComponent<engine::Slider>();
            if (!w) w = o->getComponent<engine::Joystick>();
            if (!w || !w->enabled()) continue;
            const engine::PixelRect r = w->screenRect();
            shown.push_back({o->name(), r.x + r.width * 0.5f, r.y + r.height * 0.5f});
        }
    };
    collect(h_.engine.scenes().activeScene());
    collect(h_.engine.scenes().persistentScene());
    // With an empty list, size() - 1 below would wrap round to a huge index.
    if (shown.empty()) return;
    // The list holds copied names and positions, not widgets, because the frames stepped during
    // the tap may load another scene and destroy the control.
    const Shown& pick = shown[std::uniform_int_distribution<std::size_t>(0, shown.size() - 1)(rng_)];
    note("tap-control " + pick.name);
    tapAt(pick.x, pick.y, std::uniform_int_distribution<int>(1, 4)(rng_));
}

// Sets down the given number of fingers at random places, moves each by up to 40 pixels per axis
// and frame for 3 to 90 frames, then ends them all together.
void Soak::drag(int fingers) {
    const float w = static_cast<float>(h_.platform.width), hgt = static_cast<float>(h_.platform.height);
    std::uniform_real_distribution<float> ux(0, w), uy(0, hgt), step(-40, 40);
    struct F {
        long long id;
        float x, y;
    };
    std::vector<F> held;
    for (int i = 0; i < fingers; ++i) {
        held.push_back({nextFinger_++, ux(rng_), uy(rng_)});
        h_.touchDown(held.back().id, held.back().x, held.back().y);
    }
    note("drag " + std::to_string(fingers));
    const int n = std::uniform_int_distribution<int>(3, 90)(rng_);
    for (int k = 0; k < n; ++k) {
        for (F& f : held) {
            f.x = std::clamp(f.x + step(rng_), -20.0f, w + 20.0f);  // a finger may slide off the edge
            f.y = std::clamp(f.y + step(rng_), -20.0f, hgt + 20.0f);
            h_.touchMove(f.id, f.x, f.y);
        }
        frame(normalDt());
    }
    // One drag in ten ends as the system would end it, with a cancel in place of a lift, for all
    // its fingers alike.
    const bool cancel = std::uniform_int_distribution<int>(0, 9)(rng_) == 0;
    for (F& f : held) h_.event({cancel ? T::TouchCancel : T::TouchUp, f.id, f.x, f.y});
    frame(normalDt());
}

void Soak::pressKey() {
    // Picks from 1 up to the last key; the value 0 is left out and Count itself is not a key.
    const int key = std::uniform_int_distribution<int>(1, static_cast<int>(engine::Key::Count) - 1)(rng_);
    note("key " + std::to_string(key));
    h_.key(key, true);
    frames(std::uniform_int_distribution<int>(1, 120)(rng_));
    h_.key(key, false);
    frame(normalDt());
}

void Soak::padButtons() {
    const long long pad = std::uniform_int_distribution<int>(0, 1)(rng_);
    const int b = std::uniform_int_distribution<int>(0, static_cast<int>(engine::PadButton::Count) - 1)(rng_);
    note("pad-button " + std::to_string(b));
    h_.padButton(b, true, pad);
    frames(std::uniform_int_distribution<int>(1, 90)(rng_));
    h_.padButton(b, false, pad);
    frame(normalDt());
}

void Soak::padSticks() {
    const long long pad = std::uniform_int_distribution<int>(0, 1)(rng_);
    std::uniform_real_distribution<float> v(-1, 1);
    note("pad-sticks");
    const int n = std::uniform_int_distribution<int>(5, 180)(rng_);
    for (int k = 0; k < n; ++k) {
        // A new lean is set every tenth frame and held in between, so a run of 180 frames has 18
        // of them.
        if (k % 10 == 0) {
            for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a) {
                // Relies on the order of PadAxis: from LeftTrigger on, the axes are triggers that
                // read 0 to 1, while those before it read -1 to 1.
                const bool trigger = a >= static_cast<int>(engine::PadAxis::LeftTrigger);
                h_.padAxis(a, trigger ? std::abs(v(rng_)) : v(rng_), pad);
            }
        }
        frame(normalDt());
    }
    // Most players let go of the sticks; some leave one leaning.
    padLean_[pad] = std::uniform_int_distribution<int>(0, 3)(rng_) == 0;
    // One time in four the axes keep their last values after the action. padLean_ then makes
    // frame() treat each following second as held, or check() would report the walking player as
    // moving by itself.
    if (!padLean_[pad])
        for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a) h_.padAxis(a, 0, pad);
}

void Soak::replugPad() {
    const long long pad = std::uniform_int_distribution<int>(0, 1)(rng_);
    note("replug-pad " + std::to_string(pad));
    // Pulled out mid-press: a button and a stick held as it goes.
    h_.padButton(static_cast<int>(engine::PadButton::South), true, pad);
    h_.padAxis(static_cast<int>(engine::PadAxis::LeftY), 0.9f, pad);
    frame(normalDt());
    // No release is sent for the button or the stick. If the game kept them after the pad has
    // gone, the player would walk on and the idle check could catch it.
    h_.event({T::GamepadRemoved, pad});
    padLean_[pad] = false;  // a pad plugged back reports its sticks at rest
    frames(std::uniform_int_distribution<int>(1, 120)(rng_));
    h_.event({T::GamepadAdded, pad});
    frame(normalDt());
}

// Sends the app away for up to 90 frames and brings it back, in half the trips with controls still
// held.
void Soak::backgroundTrip() {
    note("background");
    // One trip in three only loses focus; the same flag picks the returning event, so the two
    // always match.
    const bool focusOnly = std::uniform_int_distribution<int>(0, 2)(rng_) == 0;
    // Away mid-move: the stick or a key or a pad held as the app goes, and the system swallows the lifts.
    if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) {
        engine::SceneObject* stick = h_.engine.scenes().activeScene().find("Joystick");
        if (stick && stick->activeInHierarchy()) {
            const engine::PixelRect r = stick->getComponent<engine::Widget>()->screenRect();
            const long long finger = nextFinger_++;
            h_.touchDown(finger, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            frame(normalDt());
            // From the centre to the rectangle's far edge in y, which is forward by the sign that
            // Hands::stick uses.
            h_.touchMove(finger, r.x + r.width * 0.5f, r.y + r.height);
        }
        h_.key(static_cast<int>(engine::Key::W), true);
        h_.padAxis(static_cast<int>(engine::PadAxis::LeftY), 1.0f, 0);
        h_.padButton(static_cast<int>(engine::PadButton::South), true, 0);
        frames(std::uniform_int_distribution<int>(2, 30)(rng_));
    }
    h_.event({focusOnly ? T::FocusLost : T::Background});
    // From here on nothing is taken as held, though no lift was sent for the finger, the key or
    // the pad. A game that still acts on them after its return shows up as a player walking with
    // no input.
    padLean_[0] = padLean_[1] = false;
    frames(std::uniform_int_distribution<int>(1, 90)(rng_));
    h_.event({focusOnly ? T::FocusGained : T::Foreground});
    frame(normalDt());
}

// One single step of 0.3 to 6 seconds, as when the device stalls, to see that movement and timers
// bear a large dt.
void Soak::longFrame() {
    const float dt = static_cast<float>(std::uniform_real_distribution<double>(0.3, 6.0)(rng_));
    char b[48];
    std::snprintf(b, sizeof b, "long-frame %.2f", dt);
    note(b);
    frame(dt);
}

void Soak::resize() {
    static const int phones[][2] = {{1280, 720}, {720, 1280}, {2400, 1080}, {1334, 750}, {800, 600}};
    int w, hgt;
    if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) {
        const auto& p = phones[std::uniform_int_distribution<int>(0, 4)(rng_)];
        w = p[0];
        hgt = p[1];
    } else {
        // The other half of the time any size from 1 to 3001 pixels a side, so layouts also meet
        // screens one pixel wide and extreme shapes.
        std::uniform_int_distribution<int> odd(1, 3001);
        w = odd(rng_);
        hgt = odd(rng_);
    }
    note("resize " + std::to_string(w) + "x" + std::to_string(hgt));
    // The platform's size is set before the event is sent, so code that reads it while handling
    // the event finds the new values; the touch actions here take their ranges from it too.
    h_.platform.width = w;
    h_.platform.height = hgt;
    h_.event({T::Resize, 0, static_cast<float>(w), static_cast<float>(hgt)});
    frame(normalDt());
}

// Loads a random scene from wherever the game is, bypassing its menus. The entry -1 stands for the
// death scene, which is loaded by name.
void Soak::loadDirectly() {
    static const int indices[] = {content::kMainMenu, content::kWinScreen, content::kForest, content::kDesert,
                                  content::kFarming, -1};
    const int i = indices[std::uniform_int_distribution<int>(0, 5)(rng_)];
    note("load " + std::to_string(i));
    auto op = i < 0 ? h_.engine.scenes().loadSceneAsync(std::string(content::kDeathName))
                    : h_.engine.scenes().loadSceneAsync(i);
    // The load gets two seconds of game time. Frames are at most 0.12 s here, so that is at least
    // 17 of them. A load replaced by a later one also ends the wait and is no failure.
    const double asked = h_.engine.time().time;
    while (!op->isDone() && !op->superseded() && h_.engine.time().time - asked < 2.0) frame(normalDt());
    if (!op->isDone() && !op->superseded()) fail("a direct load of scene " + std::to_string(i) + " never completed");
}

void Soak::throughTheMenu() {
    auto& scenes = h_.engine.scenes();
    // The route begins at the main menu; anywhere else the action does nothing and is not noted.
    if (scenes.activeScene().name() != content::kMainMenuName) return;
    static const char* maps[] = {"Forest Map Button", "Desert Map Button", "Farming Map Button"};
    const char* map = maps[std::uniform_int_distribution<int>(0, 2)(rng_)];
    note(std::string("menu-route ") + map);
    for (const char* name : {"Start Game Button", map, "Yes Button"}) {
        // A control that cannot be tapped ends the route where it stands, which is no failure.
        if (!h_.tap(name, nextFinger_++)) return;
        // The tap does not pass through frame(), so its two frames are added to the count by hand.
        f_.frames += 2;
        // Gives the menu time to switch before the next tap: 8 frames at 60 Hz are 0.13 s. With
        // shorter frames the next control may not be there yet, and the route just ends.
        frames(std::uniform_int_distribution<int>(8, 20)(rng_));
    }
}

// Keeps the look finger on the Vantor for 300 to 3600 frames, which at 60 Hz is 5 seconds to a
// minute, so that the fear meter, deaths and the revive offer get exercised. Without a Vantor or a
// player in the scene it does nothing.
void Soak::faceTheVantor() {
    engine::Scene& active = h_.engine.scenes().activeScene();
    engine::SceneObject* vantor = active.find("Vantor");
    Hands hands(h_);
    if (!vantor || !hands.body()) return;
    note("face-vantor");
    // A player who wants to see it: a page or two first (the developer key), then eyes on it.
    const int pages = std::uniform_int_distribution<int>(0, 3)(rng_);
    for (int k = 0; k < pages; ++k) {
        // Down for one frame and up for one, so that each round is a press of its own.
        h_.key(static_cast<int>(engine::Key::F1), true);
        frame(normalDt());
        h_.key(static_cast<int>(engine::Key::F1), false);
        frame(normalDt());
    }
    const int n = std::uniform_int_distribution<int>(300, 3600)(rng_);
    for (int k = 0; k < n && h_.engine.time().time < o_.gameSeconds; ++k) {
        // The Vantor found above belongs to that scene, so the scene is compared before the
        // pointer is used again. Only the address of the old scene is looked at.
        if (&h_.engine.scenes().activeScene() != &active || !hands.body()) return;  // the match ended
        hands.lookAt(vantor->transform().position() + engine::Vec3(0, 1.5f, 0));
        frame(normalDt());
    }
    hands.releaseLook();
    frame(normalDt());
}

// Walks for 300 to 3600 frames towards far points, so the player meets obstacles and the map's
// edge while check() watches that it stays on the ground.
void Soak::march() {
    engine::Scene& active = h_.engine.scenes().activeScene();
    Hands hands(h_);
    if (!hands.body()) return;
    note("march");
    // Off in one direction for a while, turning now and then, running in bursts, through stalls.
    std::uniform_real_distribution<float> u(0, 1);
    // A point up to 200 m away along x and z: a draw of 0.75 gives (0.75 - 0.5) * 400 = 100. It
    // serves as a direction, and there is no test for reaching it.
    engine::Vec3 heading = hands.body()->transform().position() + engine::Vec3(u(rng_) - 0.5f, 0, u(rng_) - 0.5f) * 400.0f;
    engine::SceneObject* run = active.find("Run Button");
    bool running = false;
    const int n = std::uniform_int_distribution<int>(300, 3600)(rng_);
    for (int k = 0; k < n && h_.engine.time().time < o_.gameSeconds; ++k) {
        if (&h_.engine.scenes().activeScene() != &active || !hands.body()) return;
        if (k % 400 == 399) heading = hands.body()->transform().position() + engine::Vec3(u(rng_) - 0.5f, 0, u(rng_) - 0.5f) * 400.0f;
        // Asked anew every frame, because the mode may change during the march.
        if (vtest::menu().MainMenu.isUsingGamepad) {
            // In pad mode the sticks walk and look.
            h_.padAxis(static_cast<int>(engine::PadAxis::LeftY), 1.0f, 0);
            // Turns in proportion to the angle left: 22.5 degrees lean the stick by half, 45 or
            // more lean it fully.
            h_.padAxis(static_cast<int>(engine::PadAxis::RightX), std::clamp(hands.yawTo(heading) / 45.0f, -1.0f, 1.0f), 0);
        } else {
            hands.lookAt(heading);
            // The first call only sets the thumb down at the centre; the push forward starts with
            // the second.
            hands.stick(0, 1);
        }
        if (run && k % 120 == 0) {
            const engine::PixelRect r = run->getComponent<engine::Widget>()->screenRect();
            // Every 120 frames a coin decides whether to run. Comparing with the present state
            // keeps the finger from being set down or lifted twice. Its id 9003 differs from the
            // two that Hands uses.
            const bool want = u(rng_) < 0.5f;
            if (want != running) {
                if (want)
                    h_.touchDown(9003, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
                else
                    h_.touchUp(9003, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
                running = want;
            }
        }
        // About one frame in a hundred is a stall of 0.3 to 4 seconds, which tests whether one
        // large step can carry a running player through a wall or off the map.
        frame(u(rng_) < 0.01f ? std::uniform_real_distribution<float>(0.3f, 4.0f)(rng_) : normalDt());
    }
    if (running && run) {
        const engine::PixelRect r = run->getComponent<engine::Widget>()->screenRect();
        h_.touchUp(9003, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    }
    hands.releaseAll();
    // Centred whichever way the player was steered, since the mode may have changed on the way and
    // left an axis pushed.
    h_.padAxis(static_cast<int>(engine::PadAxis::LeftY), 0, 0);
    h_.padAxis(static_cast<int>(engine::PadAxis::RightX), 0, 0);
    frame(normalDt());
}

void Soak::act() {
    // Weights: what a restless player does most, and the rarer upsets.
    static const int weights[] = {30, 14, 10, 4, 9, 6, 7, 2, 2, 3, 2, 12, 4, 6, 8};
    // The position of a weight is the number of its case below, so both must be changed together.
    // They add up to 119, which makes a tap on a shown control, with 30, about a quarter of all
    // actions.
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    switch (pick(rng_)) {
        case 0: tapShownControl(); break;
        case 1: {
            std::uniform_real_distribution<float> ux(0, static_cast<float>(h_.platform.width)),
                uy(0, static_cast<float>(h_.platform.height));
            note("tap-anywhere");
            tapAt(ux(rng_), uy(rng_), std::uniform_int_distribution<int>(1, 30)(rng_));
            break;
        }
        case 2: drag(1); break;
        case 3: drag(std::uniform_int_distribution<int>(2, 4)(rng_)); break;
        case 4: pressKey(); break;
        case 5: padButtons(); break;
        case 6: padSticks(); break;
        case 7: replugPad(); break;
        case 8: backgroundTrip(); break;
        case 9: longFrame(); break;
        case 10: resize(); break;
        case 11:
            note("idle");
            frames(std::uniform_int_distribution<int>(30, 900)(rng_));
            break;
        case 12: throughTheMenu(); break;
        case 13: faceTheVantor(); break;
        case 14: march(); break;
    }
    // Cleared because the next action may return before it calls note(), and must not pass for
    // input on account of this one.
    inputAction_ = false;
    // Direct loads go by the clock, 20 to 90 game seconds apart, and come between actions, so they
    // never break into one.
    if (h_.engine.time().time >= nextDirectLoad_) {
        loadDirectly();
        nextDirectLoad_ = h_.engine.time().time + std::uniform_real_distribution<double>(20, 90)(rng_);
    }
}

// ---------------------------------------------------------------------------------------------- checks

void Soak::fail(const std::string& what) {
    char t[48];
    std::snprintf(t, sizeof t, "[t=%.2f frame %ld] ", h_.engine.time().time, f_.frames);
    std::string line = t + what;
    // Only the first 50 failures are printed and kept. A fault that lasts is found again at each
    // check, and would otherwise flood the report.
    if (f_.failures.size() < 50) {
        std::string recent;
        for (const auto& r : recent_) recent += "\n      " + r;
        std::fprintf(stderr, "SOAK FAILURE %s\n    after:%s\n", line.c_str(), recent.c_str());
        f_.failures.push_back(line);
    }
}

// Checks the settings as read back from the file: known names, values in range, and nothing earned
// that later goes missing.
void Soak::checkSettings(const std::map<std::string, std::int32_t, std::less<>>& values) {
    struct Range {
        const keys::Key* key;
        std::int32_t lo, hi;
    };
    // Both ends are allowed: a music volume of 10 passes and 11 fails. A key that is not listed
    // here is checked by name only.
    static const Range ranges[] = {{&keys::graphics, 0, 2},        {&keys::aliasing, 0, 2},     {&keys::musicVolume, 0, 10},
                                   {&keys::difficulty, 0, 2},      {&keys::fpsLimit, 0, 1},     {&keys::usingGamepad, 0, 1},
                                   {&keys::currentLanguage, 0, 2}, {&keys::skinSelected, 0, 2}, {&keys::desertUnlocked, 0, 1},
                                   {&keys::farmingUnlocked, 0, 1}, {&keys::pumpkinSkin, 0, 1},  {&keys::endermanSkin, 0, 1}};
    for (const auto& [name, value] : values) {
        bool known = name == keys::showFrameRate.name;
        for (const keys::Key& k : keys::all) known = known || name == k.name;
        if (!known) fail("the settings file holds a key the game does not know: " + name);
        for (const Range& r : ranges)
            if (name == r.key->name && (value < r.lo || value > r.hi))
                fail("the stored " + name + " is " + std::to_string(value));
    }
    // What the player earned stays earned.
    for (const keys::Key* k : {&keys::desertUnlocked, &keys::farmingUnlocked, &keys::pumpkinSkin, &keys::endermanSkin}) {
        // A missing key counts as not earned, so losing the line is reported just like a value set
        // back to 0.
        const auto it = values.find(k->name);
        const bool now = it != values.end() && it->second == 1;
        bool& had = earned_[std::string(k->name)];
        if (had && !now) fail("the earned " + std::string(k->name) + " was lost from the settings file");
        // Once true it stays true for the run, so a loss is reported again at each check until the
        // value returns.
        had = had || now;
    }
}

// Called by frame() once it notices a new scene, which is after that scene has been stepped.
// Scenes without a ground of their own are no matches and are passed over.
void Soak::checkFreshScene(engine::Scene& scene) {
    // A match starts clean whatever the last one left: not paused, alive, no page, an empty meter.
    if (!groundOf(scene.buildIndex())) return;
    if (vtest::match().GameMenu.isPaused) fail("a new match starts paused");
    if (vtest::match().Dead.isDead || vtest::match().Dead.reviveMenuEnabled) fail("a new match starts dead or on the revive offer");
    if (vtest::match().PagesSystem.pagesCount != 0) fail("a new match starts with " + std::to_string(vtest::match().PagesSystem.pagesCount) + " pages");
    if (vtest::match().VantorAI.fear != 0.0f || vtest::match().VantorAI.canTeleport) fail("a new match starts with the Vantor awake");
}

// Tells check() whether a completed advertisement explains a player who moves without input. The
// first revive menu found decides; a scene without one gives false.
bool Soak::reviving(engine::Scene& scene) const {
    for (const auto& o : scene.objects())
        if (const auto* r = o->getComponent<game::ReviveMenu>()) return r->rewardedCompleted;
    return false;
}

// Looks over the whole state and reports what breaks a rule, without changing the game. Besides
// the calls from frame(), run() calls it after each warm-up scene and at the end. Several rules
// compare with what the previous check stored, so those values are updated only after they have
// been compared.
void Soak::check() {
    ++f_.checks;
    auto& scenes = h_.engine.scenes();
    engine::Scene& active = scenes.activeScene();
    const std::string label = sceneLabel(active);

    // Every transform in every scene, and the meter.
    for (engine::Scene* s : {&active, &scenes.persistentScene()}) {
        for (const auto& o : s->objects()) {
            if (o->isDestroyed()) continue;
            const engine::Transform& t = o->transform();
            if (!finite(t.position()) || !finite(t.rotation()) || !finite(t.lossyScale())) {
                fail("a transform that is not a number: " + o->name() + " at " + describe(t.position()) + " in " + label);
                // One report per scene is enough: a bad parent spoils the transforms of all its
                // children, and these would use up the failures kept.
                break;
            }
            if (const auto* w = o->getComponent<engine::Widget>(); w && o->activeInHierarchy()) {
                const engine::PixelRect r = w->screenRect();
                // Each number is tested for being finite, because a comparison such as width < 0
                // is false for a value that is not a number and would let it through.
                if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) ||
                    r.width < 0 || r.height < 0) {
                    fail("the control " + o->name() + " has no proper place on a " + std::to_string(h_.platform.width) +
                         "x" + std::to_string(h_.platform.height) + " screen in " + label);
                    break;
                }
            }
        }
    }
    const float fear = vtest::match().VantorAI.fear;
    if (!std::isfinite(fear) || fear < 0.0f || fear > 1.0f) fail("the fear meter reads " + std::to_string(fear));

    // The player on its map.
    if (const MapGround* g = groundOf(active.buildIndex())) {
        if (engine::SceneObject* player = active.find("Player")) {
            const engine::Vec3 p = player->transform().position();
            // Must come first, since every comparison below is false for a position that is not a
            // number, and it would pass as fine. The map's edge is tested next, so the ground
            // height is asked only within the edge and its half metre of tolerance.
            if (!finite(p)) {
                fail("the player's position is not a number");
            } else if (std::abs(p.x) > g->halfSize + 0.5f || std::abs(p.z) > g->halfSize + 0.5f) {
                fail("the player left the map: " + describe(p) + " in " + label);
            } else if (p.y < g->height(p.x, p.z) - 0.5f) {
                fail("the player is under the ground: " + describe(p) + ", ground " +
                     std::to_string(g->height(p.x, p.z)) + " in " + label);
            } else if (p.y > 60.0f) {
                fail("the player flew off: " + describe(p) + " in " + label);
            }
        }
    }

    // Nothing held for two whole seconds: the player stands where it stood.
    {
        engine::SceneObject* player = groundOf(active.buildIndex()) ? active.find("Player") : nullptr;
        const bool free = vtest::match().CharacterMovement.canMove && !vtest::match().GameMenu.isPaused;
        // The player must have been free to move in this same scene at the last check too, or
        // stillAt_ says nothing about it. Asking for two seconds without input leaves time for a
        // movement already begun to run out.
        if (player && free && &active == stillScene_ && !heldThisSecond_ && !heldLastSecond_) {
            const engine::Vec3 p = player->transform().position();
            const float moved = std::hypot(p.x - stillAt_.x, p.z - stillAt_.z);
            // An interstitial watched to the end while the last offer asked for was a revive revives
            // whoever is playing, walk-in and all: the revive step then lets the walk-in's player move.
            if (moved > 0.5f && !reviving(active))
                fail("the player walked " + std::to_string(moved) + " m with nothing held in " + label + ", " +
                     std::to_string(h_.engine.time().time - sceneSince_) + " s after it opened" +
                     (vtest::match().Dead.canStaticEffect ? "" : ", fear effects off") +
                     (vtest::menu().MainMenu.isUsingGamepad ? ", in pad mode" : ""));
        }
        // Null when the player is absent, paused or held, which makes the next check skip the
        // comparison and start afresh.
        stillScene_ = player && free ? &active : nullptr;
        if (player) stillAt_ = player->transform().position();
        // This second becomes the last one and a new one begins; in the opposite order the record
        // would be lost.
        heldLastSecond_ = heldThisSecond_;
        heldThisSecond_ = false;
    }

    // Held still for no reason: not in the walk-in, not dead, no offer, no advertisement, no win on its way.
    if (groundOf(active.buildIndex()) && active.find("Player")) {
        const auto& d = vtest::match().Dead;
        // Six pages mean the win is coming, and a scene less than 12 seconds old may still be in
        // its walk-in.
        const bool reason = d.isDead || d.reviveMenuEnabled || h_.systems.adNetwork.isShowing() ||
                            vtest::match().PagesSystem.pagesCount >= 6 || h_.engine.time().time - sceneSince_ < 12.0;
        if (vtest::match().CharacterMovement.canMove || reason) {
            stuckSince_ = -1;
        } else if (stuckSince_ < 0) {
            // A value of -1 means not held. The first check that finds the player held without a
            // reason only notes the time; a failure needs more than 10 seconds of it.
            stuckSince_ = h_.engine.time().time;
        } else if (h_.engine.time().time - stuckSince_ > 10.0) {
            fail("the player has been held still for no reason since t=" + std::to_string(stuckSince_) + " in " + label);
            // Starts the count again, so a player who stays stuck is reported every ten seconds or
            // so and not at every check.
            stuckSince_ = h_.engine.time().time;
        }
    } else {
        stuckSince_ = -1;
    }

    // Timed sequences and objects stay bounded.
    const std::size_t sequences = h_.engine.sequences().waitingCount();
    f_.maxSequences = std::max(f_.maxSequences, sequences);
    if (sequences > o_.maxSequences) fail(std::to_string(sequences) + " timed sequences alive in " + label);
    const std::size_t objects = active.objects().size();
    const std::size_t kept = scenes.persistentScene().objects().size();
    f_.maxObjects = std::max(f_.maxObjects, objects + kept);
    // The first check in a scene of this label sets its count for the whole run, and later loads
    // are measured against it. A scene first seen with 200 objects may grow to 200 * 3 / 2 + 100 =
    // 400.
    auto [at, first] = objectsAtLoad_.try_emplace(label, objects);
    if (!first && objects > at->second * 3 / 2 + 100)
        fail(std::to_string(objects) + " objects in " + label + ", which opened with " + std::to_string(at->second));
    // Zero means not yet set, so one is added to keep a true count of zero from looking unset.
    // With 3 objects kept, 4 is stored and the failure starts above 54.
    if (persistentAtStart_ == 0) persistentAtStart_ = kept + 1;
    if (kept > persistentAtStart_ + 50) fail(std::to_string(kept) + " objects kept across loads");

    // Voices, advertising listeners and fingers the game still tracks stay few.
    const int voices = h_.systems.audio ? h_.systems.audio->playingCount() : 0;
    // Without an audio system the count is 0 and the limit cannot be reached.
    f_.maxVoices = std::max(f_.maxVoices, voices);
    if (voices > 96) fail(std::to_string(voices) + " sounds playing at once in " + label);
    const std::size_t listeners = h_.systems.adNetwork.listenerCount();
    if (listeners > 16) fail(std::to_string(listeners) + " advertising listeners registered");
    if (h_.systems.input.touchCount() > 12) fail(std::to_string(h_.systems.input.touchCount()) + " touches still tracked");

    // A confirmed map is reached: the loading panel is not a place to live.
    if (active.name() == content::kMainMenuName && vtest::menu().MapsMenu.startMap) {
        // Notes when the confirmed map was first seen waiting. After 45 seconds it is a failure,
        // and the count starts anew so as not to repeat each second.
        if (menuStartSince_ < 0) menuStartSince_ = h_.engine.time().time;
        if (h_.engine.time().time - menuStartSince_ > 45.0) {
            fail("the map was confirmed " + std::to_string(h_.engine.time().time - menuStartSince_) +
                 " s ago and never loaded");
            menuStartSince_ = h_.engine.time().time;
        }
    } else {
        menuStartSince_ = -1;
    }

    // The settings file reads back whole whenever it is there.
    {
        std::ifstream in(h_.dir.file("settings.txt"), std::ios::binary);
        // A file that is not there is accepted, as a game with an empty store may not have written
        // one yet.
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            // The game's own file is a few hundred bytes: far below what the store would still read.
            if (s.size() > 64 * 1024)
                fail("the settings file grew to " + std::to_string(s.size()) + " bytes");
            const auto parsed = engine::SettingsStore::parse(s);
            // A line the parser had to drop means the file was damaged or cut short in writing, so
            // the whole text goes into the report.
            if (parsed.dropped != 0) fail("the settings file has " + std::to_string(parsed.dropped) + " bad lines:\n" + s);
            checkSettings(parsed.values);
        }
    }

    // Memory: flat once every scene has been loaded once.
    const std::size_t heap = liveHeapBytes();
    const std::size_t rss = residentBytes();
    // Resident memory is only recorded. The limit below applies to the live heap, since an
    // allocator may keep freed pages and make the resident size look like a leak.
    f_.rssPeak = std::max(f_.rssPeak, rss);
    if (warm_) {
        f_.heapPeak = std::max(f_.heapPeak, heap);
        // The larger of the two allowances holds. With a baseline of 100 MiB, a fraction of 0.1
        // and 32 MiB in bytes, the limit would be 132 MiB; the fixed part keeps a small baseline
        // from failing over minor changes.
        const double limit = std::max(static_cast<double>(f_.heapBaseline) * (1.0 + o_.memoryToleranceFraction),
                                      static_cast<double>(f_.heapBaseline) + o_.memoryToleranceBytes);
        if (static_cast<double>(heap) > limit)
            fail("live heap " + std::to_string(heap >> 20) + " MiB over the warm-up's " +
                 std::to_string(f_.heapBaseline >> 20) + " MiB in " + label);
    } else {
        // During warm-up the highest reading becomes the baseline, so the largest scene sets the
        // mark for all of them.
        f_.heapBaseline = std::max(f_.heapBaseline, heap);
    }

    // An interval of zero or less turns the progress lines off.
    if (o_.reportEvery > 0 && h_.engine.time().time >= nextReport_) {
        nextReport_ = h_.engine.time().time + o_.reportEvery;
        std::printf("soak: t=%.0f s  frames=%ld  scene=%s  heap=%zu MiB  rss=%zu MiB  sequences=%zu  objects=%zu  failures=%zu\n",
                    h_.engine.time().time, f_.frames, label.c_str(), heap >> 20, rss >> 20, sequences, objects + kept,
                    f_.failures.size());
        // Brings the line out at once when the output goes to a pipe or a file, so a long run can
        // be followed.
        std::fflush(stdout);
    }
}

// ---------------------------------------------------------------------------------------------- run

Figures Soak::run() {
    // A steady clock, so a change of the system's time cannot distort the measured duration.
    const auto wallStart = std::chrono::steady_clock::now();
    f_.rssStart = residentBytes();
    // The app starts on the main menu with an empty store.
    h_.load(content::kStartScene);
    frame(normalDt());
    // Warm-up: every scene once, so what is made once per process is made before memory is watched.
    for (int i : {int{content::kForest}, int{content::kDesert}, int{content::kFarming}, int{content::kWinScreen}, -1,
                  int{content::kMainMenu}}) {
        if (i < 0)
            h_.engine.scenes().loadSceneAsync(std::string(content::kDeathName));
        else
            h_.engine.scenes().loadSceneAsync(i);
        // Three seconds of game time for each scene, 18 in all, in frames of fixed length. They
        // are stepped even if the requested game time is shorter.
        for (int k = 0; k < 180; ++k) frame(1.0f / 60.0f);
        // Takes a memory reading while warm_ is still false, so each scene has its part in the
        // baseline.
        check();
    }
    warm_ = true;
    // The peak starts from the baseline, since check() raises it only after the warm-up.
    f_.heapPeak = f_.heapBaseline;

    while (h_.engine.time().time < o_.gameSeconds) act();

    // The last action may have ended between two scheduled checks, so what it left behind is
    // looked at here.
    check();
    f_.gameSeconds = h_.engine.time().time;
    // Read while the game is still loaded, so it can be compared with the baseline.
    f_.heapEnd = liveHeapBytes();
    f_.rssEnd = residentBytes();
    f_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return f_;
}

}  // namespace vsoak
