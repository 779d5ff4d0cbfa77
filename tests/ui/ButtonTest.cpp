// Button presses: pointer down/up for every finger, clicks only when earned, bound keys.
#include <string>

#include "ui/UiFixture.hpp"

namespace {

using namespace engine;
using vtest::UiFixture;

// Drives buttons with queued finger, key and background events and checks which pointer-down,
// pointer-up and click callbacks come out. Each test builds a one-canvas scene, queues events on
// the harness, steps frames and compares the counters raised by the button's listeners. A table
// varies what happens between press and lift; the tests after it cover two buttons, two fingers,
// hiding, bound keys and quick taps. Queued events reach the button at a step, so the number and
// place of the steps decide what it sees.
enum class Mid { Nothing, Disable, DisableThenEnable, Enable, SlideOff, SlideOffAndBack };
struct PressCase {
    const char* name;
    // Set before the finger lands. A press begun with false earns no click in this table, even if
    // the button is enabled before the lift.
    bool interactableAtDown;
    // Happens after the frame that saw the pointer down and before the one that sees the lift.
    Mid mid;
    // True ends the touch at (520, 480), inside the button; false ends it at (900, 900), well
    // outside.
    bool liftOver;
    // Ends the touch with TouchCancel instead of TouchUp, at the same point.
    bool cancel;
    int clicks;
};

class ButtonPress : public UiFixture, public ::testing::WithParamInterface<PressCase> {};

// The button is 200 wide and high around (500, 500), so it spans 400 to 600 on both axes. Pointer
// down and pointer up are expected exactly once in every row; the click count is what varies.
TEST_P(ButtonPress, PointerUpAlwaysArrivesButClicksOnlyWhenEarned) {
    const PressCase c = GetParam();
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Button", {500, 500}, {200, 200}, b); });
    b.button->setInteractable(c.interactableAtDown);
    const Vec2 on(520, 480), off(900, 900);

    h.touchDown(1, on.x, on.y);
    h.step();
    EXPECT_EQ(b.downs, 1) << "pointer down arrives interactable or not";
    switch (c.mid) {
        case Mid::Nothing: break;
        case Mid::Disable: b.button->setInteractable(false); break;
        case Mid::DisableThenEnable:
            b.button->setInteractable(false);
            // Puts a whole frame between the two calls, so the button spends that frame disabled
            // under the finger.
            h.step();
            b.button->setInteractable(true);
            break;
        case Mid::Enable: b.button->setInteractable(true); break;
        case Mid::SlideOff: h.touchMove(1, off.x, off.y); break;
        case Mid::SlideOffAndBack:
            h.touchMove(1, off.x, off.y);
            // Keeps the two moves in separate frames. Moves queued for one frame add up, so
            // without this step the finger would never be seen off the button.
            h.step();
            h.touchMove(1, on.x, on.y);
            break;
    }
    h.step();
    EXPECT_TRUE(b.button->isPressed()) << "sliding off keeps the finger on the button until it lifts";
    // The cancelled row lifts over the button, so its missing click comes from the cancel and not
    // from the position.
    Vec2 at = c.liftOver ? on : off;
    if (c.cancel)
        h.event({PlatformEvent::Type::TouchCancel, 1, at.x, at.y});
    else
        h.touchUp(1, at.x, at.y);
    h.step();
    EXPECT_EQ(b.ups, 1);
    EXPECT_EQ(b.clicks, c.clicks);
    EXPECT_FALSE(b.button->isPressed());
}

// The last argument turns each row's name into the test name, so names must be unique and hold
// just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonPress,
    ::testing::Values(PressCase{"LiftedOverClicks", true, Mid::Nothing, true, false, 1},
                      PressCase{"SlidOffAndLiftedOffDoesNotClick", true, Mid::SlideOff, false, false, 0},
                      PressCase{"SlidOffAndBackClicks", true, Mid::SlideOffAndBack, true, false, 1},
                      PressCase{"CancelledOverItDoesNotClick", true, Mid::Nothing, true, true, 0},
                      PressCase{"MadeNonInteractableWhilePressed", true, Mid::Disable, true, false, 0},
                      PressCase{"InteractableAgainBeforeTheLiftStillNoClick", true, Mid::DisableThenEnable, true, false, 0},
                      PressCase{"NonInteractableAtDown", false, Mid::Nothing, true, false, 0},
                      PressCase{"PressBegunDisabledStaysSpoiled", false, Mid::Enable, true, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// A spans x 200 to 400 and B 700 to 900. The finger goes down at 300 on A and lifts at 800 on B,
// so A gets the pointer up but no click.
TEST_F(UiFixture, FingerLiftedOverAnotherButtonClicksNeither) {
    Counted a, b;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        makeButton(s, co, "A", {300, 300}, {200, 200}, a);
        makeButton(s, co, "B", {800, 300}, {200, 200}, b);
    });
    h.touchDown(1, 300, 300);
    h.step();
    h.touchMove(1, 800, 300);
    h.step();
    h.touchUp(1, 800, 300);
    h.step();
    EXPECT_EQ(a.ups, 1);
    EXPECT_EQ(a.clicks, 0);
    // The counters never go down, so a sum of zero proves that all three are zero.
    EXPECT_EQ(b.downs + b.ups + b.clicks, 0) << "a finger belongs to the widget it began on";
}

TEST_F(UiFixture, EachFingerOnAButtonIsItsOwnPress) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Button", {500, 500}, {200, 200}, b); });
    // Both points lie inside the 400 to 600 span and land in one frame, yet each finger adds its
    // own pointer down.
    h.touchDown(1, 450, 500);
    h.touchDown(2, 550, 500);
    h.step();
    EXPECT_EQ(b.downs, 2);
    h.touchUp(1, 450, 500);
    h.step();
    EXPECT_TRUE(b.button->isPressed()) << "the other finger still holds it";
    h.touchUp(2, 550, 500);
    h.step();
    EXPECT_FALSE(b.button->isPressed());
    EXPECT_EQ(b.ups, 2);
}

TEST_F(UiFixture, HiddenWhilePressedGetsPointerUpAtOnceAndNothingAtTheLift) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Run", {500, 500}, {200, 200}, b); });
    h.touchDown(1, 500, 500);
    h.step();
    // No step follows before the checks, so the pointer up has to be raised inside setActive
    // itself.
    b.button->object().setActive(false);
    EXPECT_EQ(b.ups, 1) << "a hidden button is not left pressed";
    EXPECT_FALSE(b.button->isPressed());
    // Shown again before the lift, so the finger comes up over a live button. The counts must
    // still not change, because that press already ended when the button was hidden.
    b.button->object().setActive(true);
    h.touchUp(1, 500, 500);
    h.step();
    EXPECT_EQ(b.ups, 1);
    EXPECT_EQ(b.clicks, 0);
}

TEST_F(UiFixture, ListenerThatHidesItsOwnButtonOnPointerDownIsSafe) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Button", {500, 500}, {200, 200}, b); });
    // Joins the counting listener that makeButton added. Hiding the button here raises its pointer
    // up while the pointer-down call is still running, and clear() empties the very list this
    // listener was called from.
    b.button->onPointerDown.push_back([&] {
        b.button->object().setActive(false);
        b.button->onPointerDown.clear();  // changing the listeners mid-call
    });
    h.touchDown(1, 500, 500);
    h.step();
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(b.ups, 1);
    h.touchUp(1, 500, 500);
    h.step();
    EXPECT_EQ(b.ups, 1);
}

TEST_F(UiFixture, ShiftHeldActsAsAFingerHeldOnTheRunButton) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Run", {1700, 200}, {200, 200}, b); });
    b.button->bindKey(Key::LeftShift);
    b.button->bindKey(Key::RightShift);

    h.key(static_cast<int>(Key::LeftShift), true);
    h.step(5);
    EXPECT_EQ(b.downs, 1) << "holding is one press, not one per frame";
    EXPECT_TRUE(b.button->isPressed());
    // Right Shift goes down before left Shift comes up, so at least one bound key is held
    // throughout. The whole hand-over therefore counts as one press: one down, one up and one
    // click at the end.
    h.key(static_cast<int>(Key::RightShift), true);
    h.key(static_cast<int>(Key::LeftShift), false);
    h.step();
    EXPECT_TRUE(b.button->isPressed()) << "the other Shift still holds it";
    h.key(static_cast<int>(Key::RightShift), false);
    h.step();
    EXPECT_FALSE(b.button->isPressed());
    EXPECT_EQ(b.ups, 1);
    EXPECT_EQ(b.clicks, 1);

    // A finger and the key together: the button stays held until both let go.
    h.touchDown(1, 1700, 200);
    h.key(static_cast<int>(Key::LeftShift), true);
    h.step();
    h.key(static_cast<int>(Key::LeftShift), false);
    h.step();
    EXPECT_TRUE(b.button->isPressed());
    h.touchUp(1, 1700, 200);
    h.step();
    EXPECT_FALSE(b.button->isPressed());

    // Hidden while the key is held: released at once, and no press comes back until a new key-down.
    h.key(static_cast<int>(Key::LeftShift), true);
    h.step();
    b.button->object().setActive(false);
    EXPECT_FALSE(b.button->isPressed());
    // Read after the hide, so the release that the hide caused is already counted and a later
    // difference would mean an extra pointer up.
    int ups = b.ups;
    b.button->object().setActive(true);
    // The key is still down during these two frames. Showing the button again must not turn that
    // old hold into a press.
    h.step(2);
    EXPECT_FALSE(b.button->isPressed());
    EXPECT_EQ(b.ups, ups);
    h.key(static_cast<int>(Key::LeftShift), false);
    h.step();

    // Going to the background with Shift held lets go without a click.
    int clicks = b.clicks;
    h.key(static_cast<int>(Key::LeftShift), true);
    h.step();
    // Without a press here the checks below would pass for the wrong reason. It also shows that a
    // fresh key-down works again after the hide.
    ASSERT_TRUE(b.button->isPressed());
    h.event({PlatformEvent::Type::Background});
    h.step();
    EXPECT_FALSE(b.button->isPressed());
    EXPECT_EQ(b.clicks, clicks);
}

TEST_F(UiFixture, QuickDoubleTapWithOneFingerIdClicksTwice) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Button", {500, 500}, {200, 200}, b); });
    h.touchDown(1, 500, 500);
    h.step();
    h.touchUp(1, 500, 500);
    // Queued in the same frame as the lift before it. The next step must finish the first press
    // and start the second, giving two downs by then; the last lift completes the second click.
    h.touchDown(1, 510, 500);
    h.step();
    h.touchUp(1, 510, 500);
    h.step();
    EXPECT_EQ(b.downs, 2);
    EXPECT_EQ(b.ups, 2);
    EXPECT_EQ(b.clicks, 2);
    EXPECT_FALSE(b.button->isPressed());
}

TEST_F(UiFixture, TapInsideOneFrameClicksOnTheNextFrame) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Button", {500, 500}, {200, 200}, b); });
    h.touchDown(1, 500, 500);
    // Down and lift are queued for one frame, but the input snapshot shows Began first and Ended a
    // frame later. So the first step gives the pointer down, and the second gives the pointer up
    // and the click.
    h.touchUp(1, 500, 500);
    h.step();
    EXPECT_EQ(b.downs, 1);
    EXPECT_EQ(b.clicks, 0);
    h.step();
    EXPECT_EQ(b.ups, 1);
    EXPECT_EQ(b.clicks, 1);
}

}  // namespace
