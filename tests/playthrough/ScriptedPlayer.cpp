/*
 * Plays the game through synthetic touches while reading the live game state to decide what to
 * touch next. The menu methods tap named buttons and step the engine until the expected screen
 * appears, and they return false with a reason in why if it does not. startMap must come before
 * playMatch, because it clears the per-match state and waits until the walk-in gives up control.
 * playMatch then loops: it checks the active scene for an ending, otherwise frame picks one action
 * for the moment. A target and its path over the walk grid come from chooseTarget, and steer turns
 * the next path point into look, stick and run touches, whose fingers stay down from one frame to
 * the next.
 */
#include "playthrough/ScriptedPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "content/Scenes.hpp"
#include "content/match/MatchDice.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestLayout.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "match/StartPagePosition.hpp"
#include "monster/VantorAI.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/DoorState.hpp"
#include "world/Flashlight.hpp"
#include "world/WorldRandom.hpp"

namespace vtest {

using engine::Vec2;
using engine::Vec3;

namespace {

// Separate finger ids let the look, the stick and the run button be held at the same time while a
// fourth finger taps.
constexpr long long kLookFinger = 31, kStickFinger = 32, kRunFinger = 33, kTapFinger = 34;
// The horizontal half of the camera's view (62 degrees high on a 16:9 screen is about 47 each side),
// with room to spare: a Vantor further round than this is off the screen.
constexpr float kOffScreen = 72.0f;
// Eye height above a grid cell's centre, used when testing whether an object can be seen from that
// cell.
constexpr float kEye = 1.62f;

// The first row doubles as the answer of mapChoice for an index that is not listed, so its place
// matters.
const MapChoice kMaps[] = {
    {content::kForest, "forest", "Forest Map Button", ""},
    {content::kDesert, "desert", "Desert Map Button", "Desert Unlock Button"},
    {content::kFarming, "farm", "Farming Map Button", "Farming Unlock Button"},
};

// Drops the height and normalises what is left: (3, 5, 4) becomes (0.6, 0, 0.8). A vector with
// almost no horizontal part becomes +z, which spares callers a division by zero when two points
// coincide or lie one above the other.
Vec3 flat(Vec3 v) {
    v.y = 0;
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0, 0, 1);
}
// Signed angle in degrees from a to b about the vertical, positive toward the body's right (+x of +z).
float signedYaw(Vec3 a, Vec3 b) {
    // With a = +z and b = +x the cross term is 1 and the dot product 0, so the result is +90.
    // Results stay within -180 to 180, which makes the shorter way round come out by itself.
    a = flat(a);
    b = flat(b);
    return std::atan2(a.z * b.x - a.x * b.z, glm::dot(a, b)) * engine::kRadToDeg;
}
// steer passes in an angle whose sign comes from signedYaw, so both must count the same direction
// as positive.
Vec3 turned(Vec3 v, float degrees) { return engine::angleAxis(degrees, {0, 1, 0}) * v; }

engine::Scene& active(GameHarness& h) { return h.engine.scenes().activeScene(); }
// A missing object and a hidden one both give null, so waiting for a panel works whether it is
// created late or merely switched on.
engine::SceneObject* shownObject(GameHarness& h, const char* name) {
    engine::SceneObject* o = active(h).find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}
// Being on screen is not enough for a press to count, so the menu waits that precede a tap can
// also require that the button accepts input.
bool interactable(GameHarness& h, const char* name) {
    engine::SceneObject* o = shownObject(h, name);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->interactable();
}

// The map's terrain for the walk grid: the same layout the scene was grown from.
std::function<float(float, float)> terrainOf(int buildIndex) {
    // The returned function holds the layout through a shared pointer, so the layout lives on
    // after this call for as long as the function or a copy of it does.
    if (buildIndex == content::kDesert) {
        auto l = std::make_shared<content::DesertLayout>(content::makeDesertLayout());
        return [l](float x, float z) { return l->groundHeight(x, z); };
    }
    if (buildIndex == content::kFarming) {
        auto l = std::make_shared<content::FarmLayout>(content::makeFarmLayout());
        return [l](float x, float z) { return l->groundHeight(x, z); };
    }
    // Any index other than the desert and the farm ends up with the forest's terrain.
    auto l = std::make_shared<content::ForestLayout>(content::makeForestLayout());
    return [l](float x, float z) { return l->groundHeight(x, z); };
}

}  // namespace

// An unknown index is answered with the first row instead of an error. The reference points into a
// constant table, so it may be kept.
const MapChoice& mapChoice(int buildIndex) {
    for (const MapChoice& m : kMaps)
        if (m.buildIndex == buildIndex) return m;
    return kMaps[0];
}

// There is no default case; a moment without a case of its own falls through to the question mark
// at the end.
const char* momentName(Moment m) {
    switch (m) {
        case Moment::Menu: return "menu";
        case Moment::Intro: return "intro";
        case Moment::FirstPage: return "first-page";
        case Moment::VantorClose: return "vantor-close";
        case Moment::Death: return "death";
        case Moment::ReviveOffer: return "revive-offer";
        case Moment::Win: return "win";
    }
    return "?";
}

engine::SceneTable seededScenes(std::uint32_t seed) {
    // Each map its own seed, so the three maps of one seed play different dice.
    return content::withMatchDice(content::gameScenes(), [seed](const engine::SceneEntry& row) -> std::optional<std::uint32_t> {
        // Scenes that are not maps get no seed from here.
        if (row.buildIndex != content::kForest && row.buildIndex != content::kDesert && row.buildIndex != content::kFarming)
            return std::nullopt;
        // Seed 1 gives 7919 plus the build index and seed 2 gives 15838 plus it, so the maps
        // differ within one seed and neighbouring seeds do not meet while build indices stay below
        // 7919. The arithmetic is unsigned, so a large seed wraps around.
        return seed * 7919u + static_cast<std::uint32_t>(row.buildIndex);
    });
}

ScriptedPlayer::ScriptedPlayer(GameHarness& h) : h_(h), trace_(std::getenv("VANTOR_PLAYTHROUGH_TRACE") != nullptr) {}

// The callback is optional and runs at once, between engine steps, so it sees the game exactly as
// it stands at that moment.
void ScriptedPlayer::moment(Moment m) {
    if (onMoment) onMoment(m);
}

// False means nothing was pressed, so frame can go on to its other choices and counts a reload
// only when the tap went through.
bool ScriptedPlayer::tapIfShown(const char* name) {
    if (!shownObject(h_, name)) return false;
    return h_.tap(name, kTapFinger);
}

// ---- Menu -------------------------------------------------------------------------------------------

bool ScriptedPlayer::unlockMaps(std::string& why) {
    // Starts from a main menu that may still be loading and finishes by going back to it, since
    // chooseDifficulty and startMap both begin with a tap there. A failure returns at once and
    // leaves the open panel as it is.
    auto& net = h_.systems.adNetwork;
    if (!h_.stepUntil([&] { return shownObject(h_, "Start Game Button") != nullptr; }, 5.0)) {
        why = "no main menu";
        return false;
    }
    // The two first-start panels below are looked for just once, so they need this time to come
    // up. The order matters too: the question about advertisements is answered before the
    // brightness is checked.
    h_.stepSeconds(0.5);
    // The first start asks about advertisements before anything else: one tap answers it.
    if (shownObject(h_, "Consent Panel")) {
        h_.tap("Consent Not Personalised Button");
        h_.stepSeconds(0.2);
    }
    // Then the brightness: the mark is fine as it comes.
    if (shownObject(h_, "Brightness Panel")) {
        h_.tap("Brightness Done Button");
        h_.stepSeconds(0.2);
    }
    moment(Moment::Menu);
    h_.tap("Start Game Button");
    if (!h_.stepUntil([&] { return shownObject(h_, "Map Panel") != nullptr; }, 2.0)) {
        why = "START GAME opened no map panel";
        return false;
    }
    for (const MapChoice& m : kMaps) {
        if (!*m.unlockButton) continue;
        if (!shownObject(h_, m.unlockButton)) continue;  // already unlocked
        // The network's advertisement loads a few seconds after the menu started it.
        h_.stepUntil([&] { return net.isReady(m.name); }, 10.0);
        // The wait above may run out without an advertisement being ready, and its result is not
        // used. The tap is therefore repeated up to 20 times, half a second apart, which gives
        // about ten more seconds.
        bool shown = false;
        for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
            h_.tap(m.unlockButton);
            shown = net.isShowing();
            if (!shown) h_.stepSeconds(0.5);
        }
        if (!shown) {
            why = std::string(m.unlockButton) + " showed no advertisement";
            return false;
        }
        // Watched to the end: the network closes it by itself at its length.
        if (!h_.stepUntil([&] { return !net.isShowing(); }, 20.0)) {
            why = "the unlock advertisement never ended";
            return false;
        }
        h_.stepSeconds(0.3);
        // Both halves are needed: the unlock button must be gone and the map's own button must
        // accept presses before the map counts as unlocked.
        if (shownObject(h_, m.unlockButton) || !interactable(h_, m.mapButton)) {
            why = std::string(m.name) + " still locked after its advertisement";
            return false;
        }
    }
    h_.tap("Map Back Button");
    h_.stepUntil([&] { return shownObject(h_, "Start Game Button") != nullptr; }, 2.0);
    return true;
}

// Sets the difficulty by dragging the slider as a finger would, then compares the value the game
// holds with the one asked for. It begins and ends on the main menu.
bool ScriptedPlayer::chooseDifficulty(int difficulty, std::string& why) {
    h_.tap("Options Button");
    if (!h_.stepUntil([&] { return shownObject(h_, "Difficulty Slider") != nullptr; }, 2.0)) {
        why = "no options panel";
        return false;
    }
    h_.stepSeconds(0.2);
    // The object is known to exist here, because the wait above succeeded only once it was found
    // and shown.
    auto* slider = active(h_).find("Difficulty Slider")->getComponent<engine::Slider>();
    const engine::PixelRect r = slider->screenRect();
    // A finger on the track at the stop's place: 0 at the left end, 2 at the right.
    const float x = r.x + r.width * (static_cast<float>(difficulty) / 2.0f), y = r.y + r.height * 0.5f;
    // The drag starts on the handle's centre and covers the distance in six equal moves with a
    // frame after each. From 100 to 220 pixels that is 20 pixels a frame, so the slider sees a
    // continuous drag and not a jump.
    const float from = slider->handleRect().x + slider->handleRect().width * 0.5f;
    h_.touchDown(kTapFinger, from, y);
    h_.step();
    for (int i = 1; i <= 6; ++i) {
        h_.touchMove(kTapFinger, from + (x - from) * static_cast<float>(i) / 6.0f, y);
        h_.step();
    }
    h_.touchUp(kTapFinger, x, y);
    h_.step();
    h_.tap("Options Back Button");
    h_.stepUntil([&] { return shownObject(h_, "Start Game Button") != nullptr; }, 2.0);
    h_.stepSeconds(0.2);
    // Read after the options are closed, so this checks the value that stays in force and not just
    // where the handle stood during the drag.
    if (vtest::menu().MainMenu.currentDifficulty != difficulty) {
        why = "the difficulty slider reads " + std::to_string(vtest::menu().MainMenu.currentDifficulty);
        return false;
    }
    return true;
}

// Goes from the main menu through the map panel and the confirm card into the map, and returns
// once the player can both walk and look. The difficulty must be chosen beforehand.
bool ScriptedPlayer::startMap(int buildIndex, std::string& why) {
    auto& net = h_.systems.adNetwork;
    const MapChoice& m = mapChoice(buildIndex);
    h_.tap("Start Game Button");
    if (!h_.stepUntil([&] { return interactable(h_, m.mapButton); }, 2.0)) {
        why = std::string(m.mapButton) + " not available";
        return false;
    }
    h_.stepSeconds(0.2);
    h_.tap(m.mapButton);
    if (!h_.stepUntil([&] { return interactable(h_, "Yes Button"); }, 2.0)) {
        why = "no confirm card";
        return false;
    }
    h_.stepSeconds(0.2);
    h_.tap("Yes Button");
    // The loading panel, perhaps behind an interstitial, which is closed once its close button shows.
    const bool loaded = h_.stepUntil(
        [&] {
            // This condition acts as well as tests: when it is polled with a closable
            // advertisement on screen, it presses the centre of the close button, steps a frame so
            // the press is noticed, and releases.
            if (net.isShowing() && net.closeButtonShown()) {
                const engine::PixelRect r = net.closeButtonRect();
                h_.touchDown(kTapFinger, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
                h_.step();
                h_.touchUp(kTapFinger, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            }
            return active(h_).buildIndex() == buildIndex;
        },
        40.0);
    if (!loaded) {
        why = std::string("the ") + m.name + " never loaded";
        return false;
    }
    // Taken as soon as the map is active, so the seconds reported for a match include the walk-in.
    matchStart_ = h_.engine.time().time;
    // Dropping the grid makes playMatch build one for this map's terrain. It also forgets the
    // cells that were closed while the player was stuck in an earlier match.
    grid_.reset();
    target_ = {};
    path_.clear();
    bannedStands_.clear();
    sawFirstPage_ = sawVantor_ = sawDeath_ = sawOffer_ = false;
    lastDeaths_ = 0;
    // These are only the flags; no touch is lifted here. The fingers must already be up, which is
    // how backToMenu leaves them.
    lookHeld_ = stickHeld_ = runHeld_ = false;
    h_.stepSeconds(3.0);
    moment(Moment::Intro);
    // Walking and looking have separate switches, and steer needs both, so the match does not
    // begin until both are on.
    if (!h_.stepUntil([] { return vtest::match().CharacterMovement.canMove && vtest::match().CharacterCamera.canMove; }, 12.0)) {
        why = "the walk-in never handed over control";
        return false;
    }
    return true;
}

bool ScriptedPlayer::backToMenu(std::string& why) {
    // A finger still held from the match is lifted first, and the step that follows lets the
    // engine see it before CONTINUE is tapped.
    releaseAll();
    h_.step();
    if (!h_.stepUntil([&] { return interactable(h_, "Continue Button"); }, 5.0)) {
        why = "no CONTINUE on the end screen";
        return false;
    }
    h_.tap("Continue Button");
    auto& net = h_.systems.adNetwork;
    const bool back = h_.stepUntil(
        [&] {
            // An advertisement may come between CONTINUE and the menu, so the wait closes one
            // whenever it allows that while watching for the scene to change.
            if (net.isShowing() && net.closeButtonShown()) net.pressClose();
            return active(h_).name() == content::kMainMenuName;
        },
        30.0);
    if (!back) {
        why = "CONTINUE did not lead to the main menu";
        return false;
    }
    h_.stepSeconds(0.5);
    moment(Moment::Menu);
    return true;
}

// ---- Touches ----------------------------------------------------------------------------------------

void ScriptedPlayer::look(float yawDegrees, float pitchDegrees) {
    // Turns the view by dragging a finger that stays down between calls. Positive yaw turns right
    // and positive pitch looks down. The first call only places the finger; turning begins with
    // the next one.
    const float w = static_cast<float>(h_.platform.width), hgt = static_cast<float>(h_.platform.height);
    // Away from every button on the right: above the pick-up buttons, below the battery counter.
    lookHome_ = {w * 0.70f, hgt * 0.69f};
    if (!lookHeld_) {
        h_.touchDown(kLookFinger, lookHome_.x, lookHome_.y);
        lookAt_ = lookHome_;
        lookHeld_ = true;
        return;
    }
    // Degrees per pixel of drag this frame, as the look reads it.
    const float perPixel = static_cast<float>(vtest::match().GameMenu.sensitivityValue) * GameHarness::kFrame;
    // Without any sensitivity no drag can turn the view, and the divisions below would be by zero.
    if (perPixel <= 0) return;
    // The turn is limited to 9 degrees of yaw and 4 of pitch per call. If a pixel is worth 0.1
    // degrees, a request for 20 degrees is cut to 9 and becomes a drag of 90 pixels.
    const float dx = std::clamp(yawDegrees, -9.0f, 9.0f) / perPixel;
    const float dy = -std::clamp(pitchDegrees, -4.0f, 4.0f) / perPixel;
    // On a screen 1000 pixels wide the finger starts at 700 and may roam from 580 to 810, which
    // keeps a long turn from sliding it onto the controls around that area.
    const Vec2 next = lookAt_ + Vec2(dx, dy);
    if (next.x < w * 0.58f || next.x > w * 0.81f || next.y < hgt * 0.62f || next.y > hgt * 0.76f) {
        // Out of room: lift, and put the finger down at home next frame.
        h_.touchUp(kLookFinger, lookAt_.x, lookAt_.y);
        // This call's turn is dropped and the next call only puts the finger down again, so
        // running out of room costs two calls without turning. Callers measure the remaining error
        // afresh, so they catch up by themselves.
        lookHeld_ = false;
        return;
    }
    if (dx != 0 || dy != 0) h_.touchMove(kLookFinger, next.x, next.y);
    lookAt_ = next;
}

// Takes x as right and y as forward, each relative to the body. A vector shorter than 0.05 means
// letting go of the stick.
void ScriptedPlayer::stick(Vec2 v) {
    engine::SceneObject* o = object("Joystick");
    auto* joy = o ? o->getComponent<engine::Joystick>() : nullptr;
    if (!joy || !o->activeInHierarchy()) return;
    const engine::PixelRect r = joy->screenRect();
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float radius = std::min(r.width, r.height) * 0.5f;
    if (glm::length(v) < 0.05f) {
        if (stickHeld_) h_.touchUp(kStickFinger, c.x, c.y);
        stickHeld_ = false;
        return;
    }
    // A diagonal of (1, 1) is cut to about (0.71, 0.71), so the finger does not travel further
    // than for a straight push.
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    // The finger lands on the centre first and is pushed out on the next call, so the touch begins
    // on the joystick whatever the direction.
    if (!stickHeld_) {
        h_.touchDown(kStickFinger, c.x, c.y);
        stickHeld_ = true;
        return;
    }
    // A full push stops at 95 percent of the radius: with a radius of 100 pixels the finger goes
    // 95 from the centre.
    h_.touchMove(kStickFinger, c.x + v.x * radius * 0.95f, c.y + v.y * radius * 0.95f);
}

// One call may not be enough to start running, because the stick has to be released and the
// walking has to end first. The caller repeats the request frame after frame with the stick at
// rest, as steer does.
void ScriptedPlayer::run(bool on) {
    engine::SceneObject* o = shown("Run Button");
    if (!o) {
        if (runHeld_) h_.touchUp(kRunFinger, 0, 0);
        runHeld_ = false;
        return;
    }
    const engine::Vec2 c = o->getComponent<engine::RectTransform>()->screenCenter();
    // The press is taken only with the stick at rest: a frame without the stick first.
    if (on && !runHeld_ && !stickHeld_ && !vtest::match().CharacterMovement.isWalking && vtest::match().CanRun.canRun) {
        h_.touchDown(kRunFinger, c.x, c.y);
        runHeld_ = true;
    } else if (runHeld_ && (!on || !vtest::match().RunButton.isPressed)) {
        // The finger is also lifted when the game no longer counts the button as pressed.
        // Otherwise runHeld_ would stay true and block the fresh press that is needed to run
        // again.
        h_.touchUp(kRunFinger, c.x, c.y);
        runHeld_ = false;
    }
}

// Does nothing for fingers that are already up, so it can be called on any path. It does not step
// the engine itself.
void ScriptedPlayer::releaseAll() {
    if (lookHeld_) h_.touchUp(kLookFinger, lookAt_.x, lookAt_.y);
    if (stickHeld_) h_.touchUp(kStickFinger, 0, 0);
    if (runHeld_) h_.touchUp(kRunFinger, 0, 0);
    lookHeld_ = stickHeld_ = runHeld_ = false;
}

// ---- The match --------------------------------------------------------------------------------------


engine::SceneObject* ScriptedPlayer::object(const char* name) const {
    // Found objects are remembered by name, and the memory is emptied when the scene's index or
    // name differs from the last call, because the pointers belong to the scene they came from.
    engine::Scene& sc = active(h_);
    if (sc.buildIndex() != cachedIndex_ || sc.name() != cachedName_) {
        cache_.clear();
        cachedIndex_ = sc.buildIndex();
        cachedName_ = sc.name();
    }
    // Only what lives as long as the scene: pages and batteries are looked up afresh.
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second;
    engine::SceneObject* o = sc.find(name);
    // A failed search is not remembered, so an object that appears later in the same scene can
    // still be found.
    if (o) cache_.emplace(name, o);
    return o;
}

// Does what shownObject does but goes through the cache, which makes it fit for the many questions
// asked in each frame of a match.
engine::SceneObject* ScriptedPlayer::shown(const char* name) const {
    engine::SceneObject* o = object(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

bool ScriptedPlayer::usable(const char* name) const {
    engine::SceneObject* o = shown(name);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->interactable();
}

// Parts that the scene lacks come back null. Methods that go on to use the player or the camera
// without a check therefore belong in a running map.
ScriptedPlayer::Seen ScriptedPlayer::see() const {
    Seen s;
    s.player = object("Player");
    s.camera = object("Camera");
    s.vantor = object("Vantor");
    s.ai = s.vantor ? s.vantor->getComponent<game::VantorAI>() : nullptr;
    return s;
}

// Measured from the body's forward direction, while aimAt measures from the camera's. Positive
// means the point lies to the right.
float ScriptedPlayer::yawErrorTo(Vec3 point) const {
    Seen s = see();
    return signedYaw(s.player->transform().forward(), point - s.player->transform().position());
}

// This one answer switches the whole behaviour: frame stops collecting and seeks out the Vantor,
// and steer stops avoiding it.
bool ScriptedPlayer::staring() const { return !keepsAway && vtest::match().PagesSystem.pagesCount >= staresAfterPages; }

bool ScriptedPlayer::dangerous() const {
    Seen s = see();
    // Until the Vantor is able to teleport and has done so at least once, it is not treated as a
    // threat however near it stands.
    if (!s.ai || !vtest::match().VantorAI.canTeleport || s.ai->teleportCount == 0) return false;
    const Vec3 me = s.player->transform().position(), it = s.vantor->transform().position();
    const float d = glm::distance(me, it);
    // With a fearDistance of 10, anything beyond 14 is ignored. Between 8 and 14 the Vantor must
    // also have a clear line to the player, and under 8 it is dangerous even behind a wall. The
    // distance is tested first, which often saves the ray cast.
    if (d > s.ai->fearDistance + 4.0f) return false;
    return seesMe() || d < 8.0f;
}

bool ScriptedPlayer::seesMe() const {
    Seen s = see();
    if (!s.vantor) return false;
    // The same line its own eye would look along.
    const Vec3 me = s.player->transform().position(), it = s.vantor->transform().position();
    engine::RaycastHit hit;
    // The ray runs from the Vantor's head height to the player's chest and 2 units beyond, so it
    // does not stop short of the body. The player is seen if the first thing it meets carries the
    // Player tag; anything in between hides them.
    const Vec3 eye = it + Vec3(0, 1.9f, 0), chest = me + Vec3(0, 1.15f, 0);
    return engine::physics::raycast(eye, glm::normalize(chest - eye), hit, glm::distance(eye, chest) + 2.0f) &&
           hit.tag() == "Player";
}

Vec3 ScriptedPlayer::fleeHeading() const {
    Seen s = see();
    // Tries 17 headings, 15 degrees apart, up to 120 degrees to either side of straight away, and
    // measures how far the grid is free along each, up to 8.
    const Vec3 me = s.player->transform().position();
    const Vec3 away = flat(me - s.vantor->transform().position());
    Vec3 best = away;
    float bestScore = -1e9f;
    for (int k = -8; k <= 8; ++k) {
        const Vec3 dir = turned(away, static_cast<float>(k) * 15.0f);
        float reach = 0;
        for (float l = 1.0f; l <= 8.0f; l += 1.0f) {
            if (!grid_->walkable(me, me + dir * l)) break;
            reach = l;
        }
        // Open ground can outweigh direction: straight away but blocked after 2 scores 4 + 4 = 8,
        // while 45 degrees aside and free for 8 scores 16 + 2.8 = 18.8. If nothing is free at all,
        // straight away wins with 4.
        const float score = reach * 2.0f + glm::dot(dir, away) * 4.0f;
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return best;
}

bool ScriptedPlayer::aimAt(Vec3 point, float tolerance) {
    Seen s = see();
    const Vec3 cam = s.camera->transform().position();
    const Vec3 to = point - cam;
    const float yawErr = signedYaw(s.camera->transform().forward(), to);
    const Vec3 f = s.camera->transform().forward();
    // Rounding can push the component slightly past 1, where asin has no result, hence the clamp.
    // Both pitches count downward as positive, so their difference can go straight to look.
    const float pitchNow = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * engine::kRadToDeg;
    const float pitchWant = std::atan2(-to.y, std::hypot(to.x, to.z)) * engine::kRadToDeg;
    // Half of the remaining error is asked for each time, so 10 degrees shrinks to 5, then 2.5,
    // and the view settles without swinging past the point.
    look(yawErr * 0.5f, (pitchWant - pitchNow) * 0.5f);
    return std::abs(yawErr) < tolerance && std::abs(pitchWant - pitchNow) < tolerance;
}

void ScriptedPlayer::chooseTarget() {
    Seen s = see();
    const Vec3 me = s.player->transform().position();
    // Clearing first means that kind stays 0 when nothing can be reached, which frame reports as
    // stuck. The other kinds are 1 for a page, 2 for a battery and 3 for the final run; 4, the
    // Vantor itself, is set by frame and not here.
    target_ = {};
    path_.clear();
    pathAt_ = 0;
    std::vector<Target> options;
    // Collects the grid cells near an object from which an eye at standing height would have it in
    // clear view. Pages and batteries pass different limits for the reach and for the distance
    // from the eye.
    auto standsFor = [&](engine::SceneObject& o, float reach, float maxEye) {
        std::vector<int> stands;
        const Vec3 at = o.transform().position();
        for (int i : grid_->cellsNear(at, reach)) {
            // A cell number holds the column plus the row times the grid's size: in a grid of size
            // 100, cell 205 is column 5 in row 2.
            const Vec3 c = grid_->centre(i % grid_->size(), i / grid_->size());
            const Vec3 eye = c + Vec3(0, kEye, 0);
            // Cells almost underneath the object are skipped as well as those too far for the eye.
            if (std::hypot(c.x - at.x, c.z - at.z) < 0.45f || glm::distance(eye, at) > maxEye) continue;
            engine::RaycastHit hit;
            // The player's own layer is left out, or the player's body could block the ray when it
            // already stands near the cell being tested.
            const engine::LayerMask mask = ~(engine::layerBit(vocab::kPlayerLayer) | engine::layerBit(vocab::kIgnoreRaycastLayer));
            // The first thing hit must be the object itself, so a cell on the other side of a wall
            // is refused. The ray's length of 3 exceeds both eye limits passed in below.
            if (!engine::physics::raycast(eye, glm::normalize(at - eye), hit, 3.0f, mask) || hit.object != &o) continue;
            // The key joins the object's name and the cell, so a cell given up for one page
            // remains usable for another. frame builds its keys in the same form.
            const std::string key = o.name() + "@" + std::to_string(i);
            if (std::find(bannedStands_.begin(), bannedStands_.end(), key) != bannedStands_.end()) continue;
            stands.push_back(i);
        }
        return stands;
    };
    if (vtest::match().PagesSystem.pagesCount >= 6) {
        // Run to finish: any long way will do; away from the Vantor if it can be.
        Target t;
        t.kind = 3;
        t.name = "finish";
        const Vec3 from = s.vantor ? s.vantor->transform().position() : me;
        float best = -1;
        for (int k = 0; k < 48; ++k) {
            // Far first; nearer ones only if nothing far is free (a corner of the map).
            const Vec3 dir = turned(Vec3(0, 0, 1), static_cast<float>(k % 16) * 22.5f);
            const Vec3 end = me + dir * (k < 16 ? 45.0f : k < 32 ? 25.0f : 12.0f);
            // Sixteen headings are tried at a distance of 45, then at 25, then at 12. The test
            // comes only at the start of a new ring, so a ring is compared in full before the
            // nearer one is either tried or skipped.
            if (k == 16 || k == 32) {
                if (best >= 0) break;
            }
            int ix, iz;
            if (!grid_->nearestFree(end, 6, ix, iz)) continue;
            const Vec3 c = grid_->centre(ix, iz);
            // Adds the distance from the Vantor to the distance from the player, which favours
            // points that are a long walk away and also far from it. Without a Vantor the player's
            // distance simply counts twice.
            const float score = glm::distance(c, from) + glm::distance(c, me);
            if (score > best) {
                best = score;
                t.point = c;
                t.stands = {grid_->index(ix, iz)};
            }
        }
        options.push_back(t);
    } else {
        for (int n = 1; n <= 6; ++n) {
            // Searched afresh and not through the cache, because a page goes away during the match
            // and a remembered pointer would outlive it.
            engine::SceneObject* page = active(h_).find("Page 0" + std::to_string(n));
            if (!page || page->isDestroyed()) continue;
            Target t;
            t.kind = 1;
            t.name = page->name();
            t.point = page->transform().position();
            t.stands = standsFor(*page, 2.2f, 2.3f);
            if (!t.stands.empty()) options.push_back(std::move(t));
        }
        // On hard the spare batteries are few: one lying near is worth the walk.
        engine::SceneObject* hand = object("Flashlight Hand");
        auto* light = hand ? hand->getComponent<game::Flashlight>() : nullptr;
        engine::SceneObject* spares = object("Batteries");
        if (light && spares && spares->activeInHierarchy() && light->batteries < 2)
            for (engine::Transform* ch : spares->transform().children()) {
                engine::SceneObject& b = ch->object();
                if (b.isDestroyed() || glm::distance(b.transform().position(), me) > 30.0f) continue;
                Target t;
                t.kind = 2;
                t.name = b.name();
                t.point = b.transform().position();
                t.stands = standsFor(b, 1.4f, 2.2f);
                if (!t.stands.empty()) options.push_back(std::move(t));
            }
    }
    // The nearest by the walk, batteries counted a little nearer.
    float best = 1e30f;
    for (Target& t : options) {
        // Options are compared by the length of the real path and not by straight distance, as a
        // page just behind a wall can be a long walk away. Options without a path drop out.
        std::vector<Vec3> p = grid_->path(me, t.stands);
        if (p.empty()) continue;
        float length = 0;
        for (std::size_t i = 1; i < p.size(); ++i) length += glm::distance(p[i - 1], p[i]);
        // A battery 10 away counts as 6, so it is fetched before a page 7 away but after one 5
        // away.
        if (t.kind == 2) length *= 0.6f;
        if (length < best) {
            best = length;
            target_ = t;
            path_ = std::move(p);
        }
    }
    pathAt_ = 0;
    lastReplan_ = h_.engine.time().time;
}

// Finds a new way to the same target from where the player stands now. False means no way was
// found, and path_ is then empty.
bool ScriptedPlayer::planTo(const Target& t) {
    Seen s = see();
    path_ = grid_->path(s.player->transform().position(), t.stands);
    pathAt_ = 0;
    lastReplan_ = h_.engine.time().time;
    return !path_.empty();
}

void ScriptedPlayer::steer(Vec3 goal, bool mayRun) {
    Seen s = see();
    // Keeps two directions apart: move is where the body should go, face is where it should look.
    // Walking can then lead past the Vantor while the view is turned away from it.
    const Vec3 me = s.player->transform().position();
    Vec3 move = flat(goal - me);
    Vec3 face = move;
    const double now = h_.engine.time().time;
    bool running = mayRun;
    if (!staring() && s.vantor && dangerous()) {
        const Vec3 toIt = flat(s.vantor->transform().position() - me);
        // Once begun, the flight lasts 2.5 seconds even if the fear drops below 0.3 sooner, as
        // long as the Vantor remains dangerous. Without that hold the player could flip between
        // fleeing and walking back.
        if (vtest::match().VantorAI.fear > 0.3f || now < fleeUntil_) {
            // Too much: turn the back on it and run.
            if (now >= fleeUntil_) fleeUntil_ = now + 2.5;
            move = face = fleeHeading();
            running = true;
        } else {
            // Keep it off the screen, walking on sideways or backwards if the way leads past it.
            const float off = signedYaw(toIt, move);
            // If the way leads 30 degrees to the right of the Vantor, the view turns to 80 degrees
            // right of it and the stick carries the body along the original way. Running is ruled
            // out because it follows the body's facing.
            if (std::abs(off) < kOffScreen) {
                face = turned(toIt, off >= 0 ? kOffScreen + 8.0f : -kOffScreen - 8.0f);
                running = false;
            }
        }
    }
    const float yawErr = signedYaw(s.player->transform().forward(), face);
    const Vec3 f = s.camera->transform().forward();
    const float pitchNow = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * engine::kRadToDeg;
    // Takes out 60 percent of the yaw error and 30 percent of the pitch error at a time. The pitch
    // is drawn back to 2 degrees below level, which undoes the tilt left by aiming at a page.
    look(yawErr * 0.6f, (2.0f - pitchNow) * 0.3f);
    // The stick is at rest during a run, so nothing can correct the course sideways; the body must
    // face within 15 degrees of the way before the run begins or goes on.
    running = running && vtest::match().CanRun.canRun && std::abs(yawErr) < 15.0f;
    if (running) {
        stick({0, 0});
        run(true);
    } else {
        run(false);
        // Walking resumes only after the run has ended in the game as well, so the stick stays at
        // rest for the frames in between.
        if (runHeld_ || vtest::match().CharacterMovement.isRunning) {
            stick({0, 0});
        } else {
            const engine::Transform& body = s.player->transform();
            // Expresses the world direction in the body's own axes: a body facing +z that should
            // move toward +x gets (1, 0), a pure step to the right.
            stick({glm::dot(move, flat(body.right())), glm::dot(move, flat(body.forward()))});
        }
    }
}

void ScriptedPlayer::handleRevive() {
    auto& net = h_.systems.adNetwork;
    releaseAll();
    // The same network shows both advertisements, so revivePressed_ tells them apart: while it is
    // false, the one on screen is the interstitial and may be closed early.
    if (net.isShowing() && !revivePressed_) {
        // The interstitial the offer opens with: closed once it lets itself be. The one REVIVE asks
        // for is watched to the end.
        if (net.closeButtonShown()) {
            const engine::PixelRect r = net.closeButtonRect();
            h_.touchDown(kTapFinger, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            h_.step();
            h_.touchUp(kTapFinger, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        }
        h_.step();
        return;
    }
    if (net.isShowing()) {
        h_.step();
        return;
    }
    // A player who refuses the revive still waits until the offer accepts input, then leaves
    // through its menu button. playMatch then ends with the main menu as the active scene.
    if (!takesRevive) {
        if (usable("Revive Button")) {
            if (!sawOffer_) moment(Moment::ReviveOffer);
            sawOffer_ = true;
            h_.tap("Revive Main Menu Button");
        } else {
            h_.step();
        }
        return;
    }
    if (usable("Revive Button")) {
        if (!sawOffer_) moment(Moment::ReviveOffer);
        sawOffer_ = true;
        h_.tap("Revive Button");
        // Set only if the tap brought up an advertisement, so a tap without effect is tried again
        // on a later call.
        revivePressed_ = net.isShowing();
        return;
    }
    h_.step();
}

// Needs a map that startMap has made ready. The limit is in game time, the same clock that the
// reported seconds use.
MatchOutcome ScriptedPlayer::playMatch(double limitSeconds) {
    MatchOutcome out;
    const int mapIndex = active(h_).buildIndex();
    if (!grid_) grid_ = std::make_unique<NavGrid>(80.0f, 0.5f, terrainOf(mapIndex));
    const double end = h_.engine.time().time + limitSeconds;
    stuckFrom_ = see().player->transform().position();
    stuckSince_ = h_.engine.time().time;
    // The endings are checked before frame is called, because frame reads the player straight away
    // and that object belongs to a map.
    while (h_.engine.time().time < end) {
        engine::Scene& sc = active(h_);
        if (sc.buildIndex() == content::kWinScreen) {
            out.won = true;
            out.seconds = h_.engine.time().time - matchStart_;
            releaseAll();
            h_.stepSeconds(0.6);
            moment(Moment::Win);
            return out;
        }
        if (sc.name() == content::kDeathName) {
            out.died = true;
            out.seconds = h_.engine.time().time - matchStart_;
            out.note = "died twice";
            releaseAll();
            return out;
        }
        if (sc.buildIndex() == content::kMainMenu) {
            out.note = "left for the main menu";
            out.seconds = h_.engine.time().time - matchStart_;
            return out;
        }
        frame(out);
        // A note that starts with "stuck" is how frame ends the match early; the comparison at
        // position 0 tests for that beginning.
        if (!out.note.empty() && out.note.rfind("stuck", 0) == 0) break;
    }
    // Reached when time runs out or the player is stuck. In the second case the note is already
    // written and is kept.
    out.pages = vtest::match().PagesSystem.pagesCount;
    out.seconds = h_.engine.time().time - matchStart_;
    if (out.note.empty()) out.note = "out of time with " + std::to_string(out.pages) + " pages at " + target_.name;
    releaseAll();
    h_.step();
    return out;
}

void ScriptedPlayer::frame(MatchOutcome& out) {
    // The choices are ordered by urgency and the first that applies ends the call: death, the
    // revive offer, lost control, the flashlight, a door, then the walk to a target. A new choice
    // has to be placed with that order in mind.
    Seen s = see();
    const double now = h_.engine.time().time;
    out.pages = vtest::match().PagesSystem.pagesCount;
    if (vtest::match().Dead.isDead) {
        // A death lasts many frames, so sawDeath_ makes the first of them count it and report the
        // moment. The half second before the report gives the death time to show.
        if (!sawDeath_) {
            releaseAll();
            h_.stepSeconds(0.5);
            moment(Moment::Death);
            sawDeath_ = true;
            ++out.deaths;
            return;
        }
        releaseAll();
        h_.step();
        return;
    }
    if (trace_ && now - lastTrace_ >= 1.0 && (vtest::match().Dead.isDead || shown("Revive Menu") || !vtest::match().CharacterMovement.canMove)) {
        lastTrace_ = now;
        std::fprintf(stderr, "t=%.0f dead %d offer %d canMove %d ad %d interstitial %d revive button %d\n", now - matchStart_,
                     vtest::match().Dead.isDead, shown("Revive Menu") != nullptr, vtest::match().CharacterMovement.canMove,
                     h_.systems.adNetwork.isShowing(), vtest::ads().MonetizationManager.interstitialIsShowing,
                     usable("Revive Button"));
    }
    if (shown("Revive Menu")) {
        handleRevive();
        return;
    }
    // Cleared as soon as the offer is gone, so the next one again starts with an interstitial that
    // may be closed.
    revivePressed_ = false;
    if (sawDeath_ && !vtest::match().Dead.isDead) sawDeath_ = false;  // revived: a second death is a new moment
    if (!vtest::match().CharacterMovement.canMove) {
        // The finish, or the grace after a revive hands control back.
        releaseAll();
        h_.step();
        return;
    }
    const Vec3 me = s.player->transform().position();
    // A setting that starts with 2 traces five times a second, any other once a second. trace_
    // must be tested first, because without the variable there would be no text to read a
    // character from.
    if (trace_ && now - lastTrace_ >= (std::getenv("VANTOR_PLAYTHROUGH_TRACE")[0] == '2' ? 0.2 : 1.0)) {
        lastTrace_ = now;
        auto* cc = s.player->getComponent<engine::CharacterController>();
        std::fprintf(stderr, "  paused %d teleported %d flags %d fwd (%.2f %.2f)\n", vtest::match().GameMenu.isPaused, s.ai && s.ai->teleported, cc ? static_cast<int>(cc->collisionFlags()) : -1,
                     s.player->transform().forward().x, s.player->transform().forward().z);
        std::fprintf(stderr, "  run held %d pressed %d running %d stick %d walking %d look %d flee %.1f backoff %.1f\n", runHeld_,
                     vtest::match().RunButton.isPressed, vtest::match().CharacterMovement.isRunning, stickHeld_, vtest::match().CharacterMovement.isWalking,
                     lookHeld_, fleeUntil_ - now, backOffUntil_ - now);
        std::fprintf(stderr, "t=%.0f at (%.1f, %.1f, %.1f) %s path %zu/%zu pages %d fear %.2f vantor %.1f%s stamina %d\n",
                     now - matchStart_, me.x, me.y, me.z, target_.name.c_str(), pathAt_, path_.size(),
                     vtest::match().PagesSystem.pagesCount, vtest::match().VantorAI.fear, s.ai ? s.ai->vantorDistance : -1.0f,
                     dangerous() ? " DANGER" : "", vtest::match().CanRun.canRun ? 1 : 0);
    }
    // Reported once per match. The Vantor must be drawn, able to frighten, and nearer than 14; a
    // staring player may be further off if the fear is above 0.6, but must face it within 4
    // degrees.
    if (s.ai && !sawVantor_ && vtest::match().VantorAI.canTeleport && s.ai->vantorRenderer &&
        s.ai->vantorRenderer->isVisible() && s.ai->canFear &&
        // Staring, it is taken before the meter is full at whatever distance the Vantor stands.
        (s.ai->vantorDistance < 14.0f || (staring() && vtest::match().VantorAI.fear > 0.6f)) &&
        (!staring() || std::abs(yawErrorTo(s.vantor->transform().position())) < 4.0f)) {
        sawVantor_ = true;
        moment(Moment::VantorClose);
    }
    // The flashlight: a fresh battery whenever one is offered.
    // (The button stays up through the reload itself, when a press does nothing: the light tells.)
    engine::SceneObject* hand = object("Flashlight Hand");
    auto* light = hand ? hand->getComponent<game::Flashlight>() : nullptr;
    // The tap comes last in the condition, so the button is touched only when the battery is down
    // to 5 or less and no reload is running.
    if (light && !light->isReloading && light->_battery <= 5.0f && tapIfShown("Reload Button")) {
        ++out.reloads;
        return;
    }
    // A closed door in front: open it.
    if (shown("Open Door Button")) {
        engine::RaycastHit hit;
        const engine::Transform& cam = s.camera->transform();
        if (engine::physics::raycast(cam.position(), cam.forward(), hit, 2.5f, engine::layerBit(vocab::kUsableLayer)) &&
            hit.object) {
            auto* door = hit.object->getComponent<game::DoorState>();
            // The door under the crosshair is checked to be closed, so a tap is not spent on one
            // that already stands open.
            if (door && !door->doorIsOpen && h_.tap("Open Door Button", kTapFinger)) {
                ++out.doorsOpened;
                return;
            }
        }
    }
    if (staring() && s.vantor) {
        // The losing player: goes where it can see the Vantor (and be seen), then stands and stares.
        const Vec3 it = s.vantor->transform().position();
        if (seesMe() || glm::distance(me, it) < 3.0f) {
            stick({0, 0});
            run(false);
            aimAt(it + Vec3(0, 1.6f, 0), 2.0f);
            h_.step();
            return;
        }
        // The Vantor moves, so the path to it is renewed after 3 seconds even if it has not been
        // walked to its end.
        if (target_.kind != 4 || path_.empty() || now - lastReplan_ > 3.0) {
            target_ = {};
            target_.kind = 4;
            target_.name = "the Vantor";
            target_.point = it;
            target_.stands = grid_->cellsNear(it, 4.0f);
            planTo(target_);
        }
        while (pathAt_ + 1 < path_.size() && std::hypot(path_[pathAt_].x - me.x, path_[pathAt_].z - me.z) < 0.6f) ++pathAt_;
        if (path_.empty()) {
            stick({0, 0});
        } else {
            steer(path_[pathAt_], false);
        }
        h_.step();
        return;
    }
    // A target is dropped when its page or battery is no longer in the scene, or when its kind no
    // longer fits the number of pages: below six there is something to collect, from six on there
    // is only the run to the finish.
    if (target_.kind == 0 || (target_.kind == 1 && !active(h_).find(target_.name)) ||
        (target_.kind == 2 && !active(h_).find(target_.name)) || (target_.kind == 3 && vtest::match().PagesSystem.pagesCount < 6) ||
        (target_.kind != 3 && vtest::match().PagesSystem.pagesCount >= 6)) {
        chooseTarget();
        if (target_.kind == 0) {
            out.note = "stuck: no page reachable from (" + std::to_string(me.x) + ", " + std::to_string(me.z) + ")";
            return;
        }
    }
    // At the stand: stop and aim, then take it.
    const bool atEnd = !path_.empty() && pathAt_ + 1 >= path_.size() &&
                       std::hypot(path_.back().x - me.x, path_.back().z - me.z) < 0.35f;
    // The limit of 0.25 lies below the 0.3 at which steer flees, so the player does not stop to
    // aim when it is about to run.
    const bool calm = !dangerous() || vtest::match().VantorAI.fear < 0.25f;
    if (atEnd && target_.kind != 3 && calm) {
        stick({0, 0});
        run(false);
        // A negative value means no aiming is under way, so the time is noted on the first frame
        // at the stand and not moved afterwards.
        if (aimSince_ < 0) aimSince_ = now;
        aimAt(target_.point, 3.0f);
        const char* button = target_.kind == 1 ? "Pickup Button" : "Pickup Battery Button";
        // The button being shown is taken as the sign that the crosshair rests on the object, so
        // the tap does not depend on the angle aimAt reached.
        if (shown(button)) {
            if (target_.kind == 1 && !sawFirstPage_) {
                sawFirstPage_ = true;
                moment(Moment::FirstPage);
            }
            h_.tap(button, kTapFinger);
            if (target_.kind == 2) ++out.batteries;
            aimSince_ = -1;
            return;
        }
        if (now - aimSince_ > 3.0) {
            // This spot does not give the page to the crosshair: another one.
            for (int i : target_.stands) bannedStands_.push_back(target_.name + "@" + std::to_string(i));
            ++out.standsGivenUp;
            aimSince_ = -1;
            target_ = {};
        }
        h_.step();
        return;
    }
    aimSince_ = -1;
    // Arriving at the far point does not end the match by itself, so another one is chosen on the
    // next frame and the player keeps moving.
    if (target_.kind == 3 && atEnd) {
        target_ = {};
        h_.step();
        return;
    }
    // Follow the path: the next point not yet reached.
    while (pathAt_ + 1 < path_.size() && std::hypot(path_[pathAt_].x - me.x, path_[pathAt_].z - me.z) < 0.6f) ++pathAt_;
    if (path_.empty()) {
        // The path is empty here after the player was stuck. The target is kept if a new way
        // exists and forgotten otherwise, so that another can be chosen.
        if (!planTo(target_)) target_ = {};
        h_.step();
        return;
    }
    // Far off the line (after running away): plan again from here.
    if (now - lastReplan_ > 1.0 && !grid_->walkable(me, path_[pathAt_])) {
        planTo(target_);
        if (path_.empty()) {
            target_ = {};
            h_.step();
            return;
        }
    }
    // The rest of the walk is the distance to the next point plus all the stretches after it.
    float left = glm::distance(me, path_[pathAt_]);
    for (std::size_t i = pathAt_ + 1; i < path_.size(); ++i) left += glm::distance(path_[i - 1], path_[i]);
    // With 8 left to go and the next point 3 away the player may run; with that point only 2 away
    // it walks, since a run cannot follow a close bend. The final run has no such limits.
    const bool mayRun = target_.kind == 3 || (left > 6.0f && glm::distance(me, path_[pathAt_]) > 2.5f);
    if (now < backOffUntil_) {
        look(0, 0);
        run(false);
        // Backwards and a little to the right; stick shortens this to about (0.51, -0.86).
        stick({0.6f, -1.0f});
    } else {
        steer(path_[pathAt_], mayRun);
    }
    // Stuck against something the grid did not see: back off, close it and plan again.
    if (now - stuckSince_ > 1.5) {
        // Less than 0.3 covered in over 1.5 seconds counts as stuck, unless the player is already
        // backing off.
        if (glm::distance(me, stuckFrom_) < 0.3f && now >= backOffUntil_) {
            ++out.timesStuck;
            if (trace_) std::fprintf(stderr, "stuck at (%.1f, %.1f, %.1f) on the way to %s\n", me.x, me.y, me.z, target_.name.c_str());
            const Vec3 ahead = me + flat(path_[pathAt_] - me) * 0.7f;
            // The cells just ahead are closed so that the next path goes around the obstacle. Near
            // the path's end this is left out, because it could close the very stand the player is
            // heading for.
            if (glm::distance(ahead, path_.back()) > 0.8f) grid_->close(ahead, 0.3f);
            backOffUntil_ = now + 0.6;
            path_.clear();
        }
        // Measuring starts again from here whether or not the player was stuck, so each check
        // looks at recent movement only.
        stuckFrom_ = me;
        stuckSince_ = now;
    }
    h_.step();
}

}  // namespace vtest
