/*
 * Checks the conversions between the browser's view of input and the engine's: key codes, web
 * addresses, canvas coordinates and gamepad samples. GamepadTracker is the part with memory: it
 * compares a sample with what it last knew of that pad index and writes the differences as events
 * into the caller's vector. Tests of a change therefore feed a first sample, clear the vector and
 * look at what the next call adds.
 */
#include "engine/platform/web/WebInput.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PlatformEvent;
using T = PlatformEvent::Type;
using engine::web::GamepadTracker;
using engine::web::PadSample;

// A pad at rest, with 17 buttons so that index 16 is in range, and 4 axes. Tests change their own
// copy.
PadSample standardPad() {
    PadSample s;
    s.connected = true;
    s.numButtons = 17;
    s.numAxes = 4;
    return s;
}

int countOf(const std::vector<PlatformEvent>& events, T type) {
    int n = 0;
    for (const auto& e : events) n += e.type == type;
    return n;
}

// Axis events carry the axis number in their button field. The result points into the caller's
// vector, so it must not be used once that vector is cleared or grows; null means there is no such
// event.
const PlatformEvent* axisEvent(const std::vector<PlatformEvent>& events, PadAxis axis) {
    for (const auto& e : events)
        if (e.type == T::GamepadAxis && e.button == static_cast<int>(axis)) return &e;
    return nullptr;
}

// A code without an engine key, such as KeyQ or F13, gives Key::Unknown, so callers can pass on
// whatever the browser sends.
TEST(WebKeys, DomCodesMapToEngineKeysAndUnknownCodesToNothing) {
    struct Row {
        const char* code;
        Key key;
    };
    const Row rows[] = {
        {"KeyW", Key::W},          {"KeyD", Key::D},         {"ArrowLeft", Key::Left}, {"ShiftRight", Key::RightShift},
        {"NumpadEnter", Key::Enter}, {"F1", Key::F1},        {"F12", Key::F12},        {"Escape", Key::Escape},
        {"KeyP", Key::P},
        // Layout-independent codes only: the letter a key prints must not matter.
        {"w", Key::Unknown},       {"KeyQ", Key::Unknown},   {"", Key::Unknown},       {"F13", Key::Unknown},
    };
    for (const Row& r : rows) EXPECT_EQ(engine::web::keyFromCode(r.code), r.key) << r.code;
}

// The scheme matches in either case but must be present and have something behind it. A space or
// line break spoils an address even when the rest is well formed, whether it stands in front or
// inside.
TEST(WebUrls, OnlyAbsoluteHttpAndHttpsAddressesAreOpened) {
    struct Row {
        const char* url;
        bool opens;
    };
    const Row rows[] = {
        {"https://example.org/game", true}, {"http://example.org", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},                {"javascript:alert(1)", false}, {"data:text/html,hi", false},
        {"//example.org", false},           {"ftp://example.org", false},   {"https://a b", false},
        {"https://a\nb", false},            {" https://example.org", false}, {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(engine::web::isWebUrl(r.url), r.opens) << r.url;
}

// The y axis flips: the result is the height minus the scaled y, so 100 CSS pixels from the top
// give 780 - 200 = 580. The third value is the height in device pixels, here 390 CSS pixels times
// 2.
TEST(WebCanvasScale, CssPixelsBecomeDevicePixelsFromTheBottom) {
    engine::web::CanvasScale s{2.0f, 2.0f, 780.0f};
    EXPECT_FLOAT_EQ(s.x(100.0f), 200.0f);
    EXPECT_FLOAT_EQ(s.y(0.0f), 780.0f);
    EXPECT_FLOAT_EQ(s.y(390.0f), 0.0f);
    EXPECT_FLOAT_EQ(s.y(100.0f), 580.0f);
}

TEST(WebGamepad, FirstSampleAddsThePadAndAnUnchangedSampleSaysNothing) {
    GamepadTracker pads;
    std::vector<PlatformEvent> out;
    pads.update(0, standardPad(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, T::GamepadAdded);
    EXPECT_EQ(out[0].id, 0);
    out.clear();
    pads.update(0, standardPad(), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(pads.connectedCount(), 1);
}

// Buttons 6 and 7 are left out of the table because the triggers are reported as axes, which the
// next test covers.
TEST(WebGamepad, StandardButtonsMapToEngineButtons) {
    struct Row {
        int dom;
        PadButton engine;
    };
    const Row rows[] = {
        {0, PadButton::South},       {1, PadButton::East},          {2, PadButton::West},
        {3, PadButton::North},       {4, PadButton::LeftShoulder},  {5, PadButton::RightShoulder},
        {8, PadButton::Back},        {9, PadButton::Start},         {10, PadButton::LeftStick},
        {11, PadButton::RightStick}, {12, PadButton::DpadUp},       {13, PadButton::DpadDown},
        {14, PadButton::DpadLeft},   {15, PadButton::DpadRight},    {16, PadButton::Guide},
    };
    for (const Row& r : rows) {
        GamepadTracker pads;
        std::vector<PlatformEvent> out;
        PadSample s = standardPad();
        // This sample uses up the announcement of the pad, so that after the clear out holds just
        // what the press adds.
        pads.update(3, s, out);
        out.clear();
        s.pressed[static_cast<std::size_t>(r.dom)] = true;
        s.buttons[static_cast<std::size_t>(r.dom)] = 1.0f;
        pads.update(3, s, out);
        ASSERT_EQ(out.size(), 1u) << "dom button " << r.dom;
        EXPECT_EQ(out[0].type, T::GamepadButtonDown);
        EXPECT_EQ(out[0].id, 3);
        EXPECT_EQ(out[0].button, static_cast<int>(r.engine)) << "dom button " << r.dom;
        out.clear();
        // The analogue value stays at 1.0 here, so the release has to come from the pressed flag.
        s.pressed[static_cast<std::size_t>(r.dom)] = false;
        pads.update(3, s, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].type, T::GamepadButtonUp);
        EXPECT_EQ(out[0].button, static_cast<int>(r.engine));
    }
}

// The sample's y grows downward and the engine's upward, so -1 becomes 1 and 0.75 becomes -0.75,
// while x passes unchanged.
TEST(WebGamepad, SticksPointUpAndTriggersAreAxes) {
    GamepadTracker pads;
    std::vector<PlatformEvent> out;
    PadSample s = standardPad();
    pads.update(0, s, out);
    out.clear();
    s.axes = {0.5f, -1.0f, -0.25f, 0.75f};
    s.buttons[6] = 0.4f;  // left trigger, half pulled: an axis, never a button press
    s.buttons[7] = 1.0f;
    s.pressed[7] = true;
    pads.update(0, s, out);
    EXPECT_EQ(countOf(out, T::GamepadButtonDown), 0);
    struct Row {
        PadAxis axis;
        float value;
    };
    const Row rows[] = {{PadAxis::LeftX, 0.5f},  {PadAxis::LeftY, 1.0f},       {PadAxis::RightX, -0.25f},
                        {PadAxis::RightY, -0.75f}, {PadAxis::LeftTrigger, 0.4f}, {PadAxis::RightTrigger, 1.0f}};
    for (const Row& r : rows) {
        const PlatformEvent* e = axisEvent(out, r.axis);
        ASSERT_NE(e, nullptr) << static_cast<int>(r.axis);
        EXPECT_FLOAT_EQ(e->value, r.value) << static_cast<int>(r.axis);
    }
}

TEST(WebGamepad, NoiseIsDroppedButReturningToRestIsAlwaysReported) {
    GamepadTracker pads;
    std::vector<PlatformEvent> out;
    PadSample s = standardPad();
    pads.update(0, s, out);
    s.axes[0] = 0.5f;
    pads.update(0, s, out);
    out.clear();
    s.axes[0] = 0.5f + 1e-4f;
    pads.update(0, s, out);
    EXPECT_TRUE(out.empty());
    // A stick let go to a hair above rest, then to rest: the last value the game sees must be 0.
    s.axes[0] = 0.001f;
    pads.update(0, s, out);
    // From 0.001 to 0 is itself a tiny step, which a plain noise threshold could swallow, leaving
    // the game with a slight lasting tilt. An exact zero has to get through.
    s.axes[0] = 0.0f;
    pads.update(0, s, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back().value, 0.0f);
}

TEST(WebGamepad, PadsWithFewerButtonsAndAxesReadOnlyWhatTheyHave) {
    GamepadTracker pads;
    std::vector<PlatformEvent> out;
    PadSample s;
    s.connected = true;
    s.numButtons = 4;
    s.numAxes = 2;
    s.pressed[9] = true;  // beyond what the pad reports: stale memory, not a press
    s.axes[3] = 1.0f;
    pads.update(1, s, out);
    EXPECT_EQ(countOf(out, T::GamepadButtonDown), 0);
    EXPECT_EQ(axisEvent(out, PadAxis::RightY), nullptr);
}

// A pad can go in two ways, by a sample with connected off or by missing from the list of present
// pads, and both must end alike. The removal comes last, so a listener hears the button released
// and the stick centred while it still knows the pad.
TEST(WebGamepad, UnpluggingMidPressReleasesEverythingThenRemoves) {
    for (bool viaSample : {true, false}) {
        GamepadTracker pads;
        std::vector<PlatformEvent> out;
        PadSample s = standardPad();
        s.pressed[0] = true;
        s.axes[1] = -1.0f;
        pads.update(2, s, out);
        out.clear();
        if (viaSample) {
            // The sample still says that button 0 is down and the stick is tilted; connected being
            // false has to outweigh that.
            s.connected = false;
            pads.update(2, s, out);
        } else {
            pads.forgetMissing({}, out);
        }
        ASSERT_FALSE(out.empty()) << viaSample;
        EXPECT_EQ(out.back().type, T::GamepadRemoved);
        EXPECT_EQ(countOf(out, T::GamepadButtonUp), 1);
        const PlatformEvent* y = axisEvent(out, PadAxis::LeftY);
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->value, 0.0f);
        EXPECT_EQ(pads.connectedCount(), 0);
        // Plugged back in: a fresh pad, announced again.
        out.clear();
        pads.update(2, standardPad(), out);
        EXPECT_EQ(countOf(out, T::GamepadAdded), 1);
    }
}

TEST(WebGamepad, PadsStillListedAreKept) {
    GamepadTracker pads;
    std::vector<PlatformEvent> out;
    pads.update(0, standardPad(), out);
    pads.update(1, standardPad(), out);
    out.clear();
    // The list names the pads to keep, so pad 0 goes and pad 1 stays.
    pads.forgetMissing({1}, out);
    ASSERT_EQ(countOf(out, T::GamepadRemoved), 1);
    EXPECT_EQ(out.back().id, 0);
    EXPECT_EQ(pads.connectedCount(), 1);
}

}  // namespace
