// The per-frame input snapshot, fed only through PlatformEvents as a device would send them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "harness/EngineHarness.hpp"
#include "state/PadMap.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PlatformEvent;
using engine::TouchPhase;
using engine::Vec2;
using T = PlatformEvent::Type;

// Checks the input snapshot that a frame step builds from queued platform events: touches, mouse,
// keys, and gamepad buttons and axes. The fixture registers one Input with a headless engine, and
// short helpers queue key and pad events on the harness. A test queues events, steps a frame and
// reads the snapshot; edges such as a key going down last one frame, so each step matters. Tables
// cover touch phases, pad buttons and named axes, and single tests cover reused finger ids,
// unplugging, the background and other pad maps.
class InputTest : public ::testing::Test {
protected:
    // Adding the input as a subsystem lets the engine run it each frame, while providing it lets
    // other code look it up as a service. The pad map must be set before any game button or named
    // axis is read, since with an empty map pads press nothing.
    InputTest() {
        h.engine.addSubsystem(input);
        h.engine.provide<engine::Input>(input);
        input.setPadMap(vocab::padMap());  // as the game hands it over at start
    }
    void key(Key k, bool down) { h.key(static_cast<int>(k), down); }
    void pad(PadButton b, bool down, long long id = 0) { h.padButton(static_cast<int>(b), down, id); }
    void axis(PadAxis a, float v, long long id = 0) { h.padAxis(static_cast<int>(a), v, id); }
    // Returns the first touch with this id, or null if the finger is not in the snapshot. When an
    // id is lifted and reused within a frame the snapshot holds two such touches, and this gives
    // the ended one. Look the touch up again after each step instead of keeping the pointer.
    const engine::Touch* find(long long id) {
        for (const auto& t : input.touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    // Declared before the harness, so it is built first and destroyed last. The engine inside the
    // harness refers to it and must not outlive it.
    Input input;
    vtest::EngineHarness h;
};

// ---- touch phases, one finger, frame by frame ----

struct Ev {
    T type;
    float x, y;
};
// What one frame's snapshot should say about the finger. The delta is the movement since the
// previous frame's snapshot, not since the last event.
struct Seen {
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};
// Both lists run in step: entry f of expect describes the snapshot taken after the events in entry
// f of frames. An empty frame is a step with no events, and nullopt means the finger must be
// absent.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<Ev>> frames;      // events queued before each frame
    std::vector<std::optional<Seen>> expect;  // finger 7 in that frame's snapshot, or absent
};

class TouchPhases : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhases, FollowTheFingerFrameByFrame) {
    const PhaseCase& c = GetParam();
    // Stops the test on a mistyped row, because the loop runs over frames and uses the same index
    // into expect.
    ASSERT_EQ(c.frames.size(), c.expect.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        // Every event uses finger 7, the id that the lookups below search for.
        for (const Ev& e : c.frames[f]) h.event({e.type, 7, e.x, e.y});
        h.step();
        SCOPED_TRACE("frame " + std::to_string(f));
        int same = 0;
        // Adds one for each match. The count is needed because find() stops at the first and would
        // hide a duplicate.
        for (const auto& x : input.touches()) same += x.fingerId == 7;
        EXPECT_LE(same, 1) << "one finger, one touch per frame";
        const engine::Touch* t = find(7);
        if (!c.expect[f]) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        // An assert and not an expect, since the lines below dereference the pointer.
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->phase, c.expect[f]->phase);
        EXPECT_EQ(t->position, c.expect[f]->position);
        EXPECT_EQ(t->deltaPosition, c.expect[f]->delta);
    }
}

using P = TouchPhase;
// Some rows follow from one rule: a press shows as Began for a frame before anything else. In
// DownAndMovedInOneFrame the move to (4, 0) waits and appears as Moved by (4, 0) in the next
// frame. In Dragged the lift at (20, 22) comes after (15, 22), so even the Ended touch carries a
// delta of (5, 0). MovesWithinOneFrame goes from (0, 0) through (1, 0) to (3, 4) and reports a
// single delta of (3, 4).
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"HeldStill",
                  {{{T::TouchDown, 10, 20}}, {}, {{T::TouchUp, 10, 20}}, {}},
                  {Seen{P::Began, {10, 20}, {0, 0}}, Seen{P::Stationary, {10, 20}, {0, 0}},
                   Seen{P::Ended, {10, 20}, {0, 0}}, std::nullopt}},
        PhaseCase{"Dragged",
                  {{{T::TouchDown, 10, 20}}, {{T::TouchMove, 15, 22}}, {}, {{T::TouchUp, 20, 22}}},
                  {Seen{P::Began, {10, 20}, {0, 0}}, Seen{P::Moved, {15, 22}, {5, 2}},
                   Seen{P::Stationary, {15, 22}, {0, 0}}, Seen{P::Ended, {20, 22}, {5, 0}}}},
        PhaseCase{"MovesWithinOneFrameAddUp",
                  {{{T::TouchDown, 0, 0}}, {{T::TouchMove, 1, 0}, {T::TouchMove, 3, 4}}},
                  {Seen{P::Began, {0, 0}, {0, 0}}, Seen{P::Moved, {3, 4}, {3, 4}}}},
        PhaseCase{"DownAndMovedInOneFrameBeginsWhereItWentDown",
                  {{{T::TouchDown, 0, 0}, {T::TouchMove, 4, 0}}, {}},
                  {Seen{P::Began, {0, 0}, {0, 0}}, Seen{P::Moved, {4, 0}, {4, 0}}}},
        PhaseCase{"TapInsideOneFrameEndsNextFrame",
                  {{{T::TouchDown, 5, 5}, {T::TouchUp, 5, 5}}, {}, {}},
                  {Seen{P::Began, {5, 5}, {0, 0}}, Seen{P::Ended, {5, 5}, {0, 0}}, std::nullopt}},
        PhaseCase{"DownUpDownInOneFrameIsOnePress",
                  {{{T::TouchDown, 5, 5}, {T::TouchUp, 5, 5}, {T::TouchDown, 9, 9}}, {}},
                  {Seen{P::Began, {5, 5}, {0, 0}}, Seen{P::Moved, {9, 9}, {4, 4}}}},
        PhaseCase{"Cancelled",
                  {{{T::TouchDown, 5, 5}}, {{T::TouchCancel, 6, 5}}, {}},
                  {Seen{P::Began, {5, 5}, {0, 0}}, Seen{P::Canceled, {6, 5}, {1, 0}}, std::nullopt}},
        PhaseCase{"MovesAfterTheLiftAreIgnored",
                  {{{T::TouchDown, 5, 5}}, {{T::TouchUp, 5, 5}, {T::TouchMove, 50, 50}}, {}},
                  {Seen{P::Began, {5, 5}, {0, 0}}, Seen{P::Ended, {5, 5}, {0, 0}}, std::nullopt}},
        PhaseCase{"StrayMoveOrLiftWithoutADownIsIgnored",
                  {{{T::TouchMove, 5, 5}}, {{T::TouchUp, 5, 5}}},
                  {std::nullopt, std::nullopt}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(InputTest, FingersKeepTheirOwnPhasesAndTheOrderTheyWentDown) {
    h.touchDown(1, 100, 100);
    h.step();
    h.touchDown(2, 900, 300);
    // Queued after finger 2's down, yet finger 1 stays at index 0, because the list follows the
    // order in which the fingers went down and not the order of events.
    h.touchMove(1, 110, 100);
    h.step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).fingerId, 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(1).fingerId, 2);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    h.touchUp(1, 110, 100);
    h.step();
    EXPECT_EQ(find(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(find(2)->phase, TouchPhase::Stationary);
    h.step();
    // The ended finger is gone one frame after its Ended phase and finger 2 slides from index 1 to
    // 0. An index is therefore no lasting name for a finger; the id is.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, 2);
}

TEST_F(InputTest, FingerIdReusedRightAfterItsLiftEndsThenBeginsAgain) {
    h.touchDown(7, 10, 10);
    h.step();
    h.touchUp(7, 10, 10);
    h.touchDown(7, 300, 300);  // a quick second tap with the same id
    h.step();
    // The first press had already been seen as Began in an earlier frame, so its end and the new
    // begin both fit in this snapshot. When down, up and down all fall in one frame, as in the
    // phase table, they merge into a single touch.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.touch(0).position, Vec2(10, 10));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(1).position, Vec2(300, 300));
    h.touchMove(7, 305, 300);
    h.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // Measured from the second press at (300, 300). Measured from the first press at (10, 10) it
    // would be far larger.
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(5, 0));
}

TEST_F(InputTest, MouseLeftButtonPlaysOneFinger) {
    h.event({T::MouseMove, 0, 50, 50});  // hovering is not a touch
    h.event({T::MouseDown, 0, 50, 50, 3});  // nor is the right button
    h.step();
    EXPECT_EQ(input.touchCount(), 0);

    // The last value is the mouse button: 1 is the left one, which acts as a finger, and 3 the
    // right one, which does not.
    h.event({T::MouseDown, 0, 60, 70, 1});
    h.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).fingerId, Input::kMouseFinger);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    h.event({T::MouseMove, 0, 64, 70});
    h.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(0).deltaPosition, Vec2(4, 0));
    h.event({T::MouseUp, 0, 64, 70, 3});  // another button's release leaves the finger down
    h.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    h.event({T::MouseUp, 0, 64, 70, 1});
    h.step();
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    h.step();
    EXPECT_EQ(input.touchCount(), 0);

    // With the switch off, the same left press that made a touch above must leave the snapshot
    // empty.
    input.mouseAsFinger = false;
    h.event({T::MouseDown, 0, 60, 70, 1});
    h.step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, GoingToTheBackgroundCancelsFingersAndReleasesEverything) {
    h.touchDown(1, 10, 10);
    key(Key::W, true);
    pad(PadButton::RightShoulder, true);
    axis(PadAxis::LeftX, 1.0f);
    h.step();
    // Confirms that the shoulder button really is held as game button 4; otherwise the release
    // checks below would prove nothing.
    ASSERT_TRUE(input.getButton(4));
    h.event({T::Background});
    h.step();
    // Fingers end as Canceled and not Ended, so a reader can tell an interrupted touch from a real
    // lift.
    EXPECT_EQ(find(1)->phase, TouchPhase::Canceled);
    EXPECT_FALSE(input.getKey(Key::W));
    EXPECT_FALSE(input.getButton(4));
    EXPECT_EQ(input.getAxis("Player GPad Horizontal"), 0.0f);
    EXPECT_EQ(input.keyboardStick(), Vec2(0));
}

// ---- keys ----

TEST_F(InputTest, KeyDownIsOneFrameAndRepeatsDoNotCount) {
    // Follows one key through its edges: getKeyDown and getKeyUp are each true for the frame of
    // the change, while getKey stays true for as long as the key is held.
    key(Key::F1, true);
    h.step();
    EXPECT_TRUE(input.getKeyDown(Key::F1));
    EXPECT_TRUE(input.getKey(Key::F1));
    EXPECT_FALSE(input.getKeyDown(Key::F2));
    key(Key::F1, true);  // auto-repeat
    h.step();
    EXPECT_FALSE(input.getKeyDown(Key::F1));
    EXPECT_TRUE(input.getKey(Key::F1));
    key(Key::F1, false);
    h.step();
    EXPECT_FALSE(input.getKey(Key::F1));
    EXPECT_TRUE(input.getKeyUp(Key::F1));

    // Pressed and let go between two frames: the press is still seen.
    key(Key::F2, true);
    // After this frame getKeyDown is true while getKey is already false, so code that polls just
    // getKey would miss such a short press.
    key(Key::F2, false);
    h.step();
    EXPECT_TRUE(input.getKeyDown(Key::F2));
    EXPECT_FALSE(input.getKey(Key::F2));

    h.event({T::KeyDown, 0, 0, 0, 9999});  // out-of-range codes are dropped, not written past the table
    h.step();
    EXPECT_FALSE(input.getKey(Key::Unknown));
}

TEST_F(InputTest, KeyboardStickFromLettersAndArrows) {
    struct Row {
        std::vector<Key> held;
        Vec2 stick;
        bool shift;
    };
    // One over the square root of two. W and D together point at (1, 1), which is about 1.414
    // long, and scaling each part by 0.7071 brings the length back to 1.
    const float d = 0.70710678f;
    const Row rows[] = {
        {{}, {0, 0}, false},
        {{Key::W}, {0, 1}, false},
        {{Key::Down}, {0, -1}, false},
        {{Key::W, Key::D}, {d, d}, false},  // diagonals are no faster
        {{Key::A, Key::D}, {0, 0}, false},
        {{Key::Left, Key::S, Key::RightShift}, {-d, -d}, true},
        {{Key::LeftShift}, {0, 0}, true},
    };
    for (const Row& r : rows) {
        for (Key k : r.held) key(k, true);
        h.step();
        // Rows have no names, so a failure is labelled with the number of keys held.
        SCOPED_TRACE(r.held.size());
        EXPECT_NEAR(input.keyboardStick().x, r.stick.x, 1e-5f);
        EXPECT_NEAR(input.keyboardStick().y, r.stick.y, 1e-5f);
        EXPECT_EQ(input.shiftHeld(), r.shift);
        // Keys stay down until released, so each row lets go of its own and steps a frame before
        // the next row starts from rest.
        for (Key k : r.held) key(k, false);
        h.step();
    }
}

// ---- gamepad ----

struct PadCase {
    PadButton pad;
    // The game button number that this pad button should press through the fixture's pad map.
    int game;
};
class GameButtons : public InputTest, public ::testing::WithParamInterface<PadCase> {};

TEST_P(GameButtons, PadButtonPressesItsGameButtonOnly) {
    const PadCase c = GetParam();
    pad(c.pad, true);
    h.step();
    // Checks every number used in the table, so a pad button that also pressed a second game
    // button would be caught. The two shoulder buttons both map to 4.
    for (int n : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(input.getButton(n), n == c.game);
        EXPECT_EQ(input.getButtonDown(n), n == c.game);
    }
    // Nothing new is queued, so the button is still held but its down edge has passed.
    h.step();
    EXPECT_TRUE(input.getButton(c.game));
    EXPECT_FALSE(input.getButtonDown(c.game));
    pad(c.pad, false);
    h.step();
    EXPECT_FALSE(input.getButton(c.game));
    EXPECT_TRUE(input.getButtonUp(c.game));
}

INSTANTIATE_TEST_SUITE_P(Input, GameButtons,
                         ::testing::Values(PadCase{PadButton::West, 1}, PadCase{PadButton::South, 2},
                                           PadCase{PadButton::North, 3}, PadCase{PadButton::RightShoulder, 4},
                                           PadCase{PadButton::LeftShoulder, 4}, PadCase{PadButton::Start, 9}));

TEST_F(InputTest, PadUnpluggedWhileHoldingReleasesItsButtonsAndAxes) {
    // The number is the pad's id, and the events below use the same id to reach the same pad.
    h.event({T::GamepadAdded, 3});
    h.step();
    EXPECT_TRUE(input.gamepadConnected());
    pad(PadButton::RightShoulder, true, 3);
    axis(PadAxis::LeftY, 1.0f, 3);
    h.step();
    ASSERT_TRUE(input.getButton(4));
    ASSERT_EQ(input.getAxis("Player GPad Vertical"), 1.0f);

    h.event({T::GamepadRemoved, 3});
    h.step();
    EXPECT_FALSE(input.getButton(4));
    // Unplugging counts as letting go, so code that waits for the release edge still gets it.
    EXPECT_TRUE(input.getButtonUp(4));
    EXPECT_EQ(input.getAxis("Player GPad Vertical"), 0.0f);
    EXPECT_FALSE(input.gamepadConnected());

    // Plugged back in, it starts from rest: nothing comes back held.
    h.event({T::GamepadAdded, 3});
    h.step();
    EXPECT_FALSE(input.getButton(4));
    EXPECT_FALSE(input.getButtonDown(4));
}

TEST_F(InputTest, SeveralPadsMerge) {
    pad(PadButton::Start, true, 0);
    h.step();
    pad(PadButton::Start, true, 1);  // a second pad joining a held button is no new press
    h.step();
    // The first pad's down edge ended with the previous frame, so a true here could only come from
    // the second pad.
    EXPECT_FALSE(input.getButtonDown(9));
    pad(PadButton::Start, false, 0);
    h.step();
    EXPECT_TRUE(input.getButton(9));  // still held on the other pad
    EXPECT_FALSE(input.getButtonUp(9));

    axis(PadAxis::RightX, -1.0f, 0);
    axis(PadAxis::RightX, 0.05f, 1);  // a resting pad does not cancel the pushed one
    h.step();
    // The axis takes the pushed stick's full value. Adding both pads would give -0.95, and letting
    // the latest event win would give a value near zero.
    EXPECT_EQ(input.getAxis("Cam GPad Horizontal"), -1.0f);
}

TEST_F(InputTest, TapInsideOneFrameStillPressesTheGameButton) {
    pad(PadButton::South, true);
    // The release arrives before the frame is stepped. The down edge must still show for one frame
    // although the button is no longer held, just as for keys.
    pad(PadButton::South, false);
    h.step();
    EXPECT_TRUE(input.getButtonDown(2));
    EXPECT_FALSE(input.getButton(2));
    h.step();
    EXPECT_FALSE(input.getButtonDown(2));
}

struct AxisCase {
    const char* name;
    PadAxis axis;
    // The stick value as the device sends it; it may lie outside -1 to 1.
    float raw;
    // The reading after the dead zone, rescaling and clamping.
    float expected;
};
class NamedAxes : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(NamedAxes, ReadTheirStickWithADeadZone) {
    const AxisCase c = GetParam();
    axis(c.axis, c.raw);
    h.step();
    EXPECT_NEAR(input.getAxis(c.name), c.expected, 1e-5f);
    // Moving one stick axis must leave the other three at zero. The names are compared as strings,
    // since comparing the raw pointers would compare addresses and not text.
    for (const char* other : {"Player GPad Horizontal", "Player GPad Vertical", "Cam GPad Horizontal", "Cam GPad Vertical"})
        if (std::string(other) != c.name) {
            EXPECT_EQ(input.getAxis(other), 0.0f) << other;
        }
}

// A push beyond the dead zone is rescaled as (raw - zone) / (1 - zone), so the reading grows from
// 0 at the edge to 1 at full push without a jump. With a zone of 0.2, for example, 0.5 would read
// 0.3 / 0.8 = 0.375. A push exactly at the edge still reads 0.
const float kDz = Input::kAxisDeadZone;
// No name function is given, because axis names contain spaces and some repeat, which test names
// do not allow.
INSTANTIATE_TEST_SUITE_P(
    Input, NamedAxes,
    ::testing::Values(AxisCase{"Player GPad Horizontal", PadAxis::LeftX, 1.0f, 1.0f},
                      AxisCase{"Player GPad Vertical", PadAxis::LeftY, -1.0f, -1.0f},  // pulled down reads negative
                      AxisCase{"Cam GPad Horizontal", PadAxis::RightX, 0.5f, (0.5f - kDz) / (1 - kDz)},
                      AxisCase{"Cam GPad Vertical", PadAxis::RightY, -0.5f, -(0.5f - kDz) / (1 - kDz)},
                      AxisCase{"Player GPad Horizontal", PadAxis::LeftX, 0.9f * kDz, 0.0f},
                      AxisCase{"Player GPad Vertical", PadAxis::LeftY, -kDz, 0.0f},
                      AxisCase{"Cam GPad Vertical", PadAxis::RightY, 3.0f, 1.0f}));  // out-of-range clamps

TEST_F(InputTest, UnknownAxisOrButtonReadsNothingAndLogsOnce) {
    std::vector<std::string> lines;
    // The lambda captures nothing and receives the vector through the user pointer.
    engine::setLogSink([](std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); }, &lines);
    // Stick and button are really pushed, so the zero and false readings below cannot come from a
    // resting pad.
    axis(PadAxis::LeftX, 1.0f);
    pad(PadButton::East, true);
    h.step();
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.getAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(input.getButton(5));
    EXPECT_FALSE(input.getButtonDown(5));
    // Removed before the asserts. A failed ASSERT leaves the test at once, and the sink would then
    // still point at a destroyed vector.
    engine::setLogSink(nullptr, nullptr);
    // Four reads give two lines: the axis name is logged on its first read, and button 5 once for
    // both getButton and getButtonDown.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Horizontal"), std::string::npos);
    EXPECT_NE(lines[1].find("5"), std::string::npos);
}

TEST_F(InputTest, TheEngineReadsOnlyThePadMapItIsHanded) {
    // Another game's map: East is a game button 12, the left stick's x an axis "Steer", pulled inverted.
    engine::PadMap map;
    map.buttons = {{12, PadButton::East}};
    map.axes = {{"Steer", PadAxis::LeftX, -1.0f}};
    input.setPadMap(map);
    pad(PadButton::East, true);
    // West is game button 1 in the fixture's map, so this press shows that the earlier map is
    // replaced and not merged with.
    pad(PadButton::West, true);
    axis(PadAxis::LeftX, 1.0f);
    h.step();
    EXPECT_TRUE(input.getButtonDown(12));
    EXPECT_FALSE(input.getButton(1));  // the game's reload is not this map's
    // The raw 1.0 is multiplied by the map's factor of -1.
    EXPECT_EQ(input.getAxis("Steer"), -1.0f);
    EXPECT_EQ(input.getAxis("Player GPad Horizontal"), 0.0f);
    // With no map at all, pads press nothing.
    input.setPadMap({});
    // East and the stick are still held during this step, so the empty map is what silences them.
    h.step();
    EXPECT_FALSE(input.getButton(12));
    EXPECT_EQ(input.getAxis("Steer"), 0.0f);
}

}  // namespace
