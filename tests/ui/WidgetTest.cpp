// Sliders, toggles and the joystick, driven by injected fingers and keys.
#include <string>
#include <vector>

#include "ui/UiFixture.hpp"

namespace {

using namespace engine;
using vtest::expectRect;
using vtest::UiFixture;

// ---- slider ----

class SliderTest : public UiFixture {
protected:
    // A 1000-pixel bar from x = 460 to 1460, centred at y = 540.
    void SetUp() override {
        // The lambda fills the scene while load runs and hands out the Slider's address, so the
        // listener below can only be added afterwards. It keeps the whole history of reports, not
        // just the last value.
        load([&](Scene& s) {
            slider = &makeRect(s, makeCanvas(s), "Slider", {960, 540}, {1000, 40}).addComponent<Slider>();
        });
        slider->onValueChanged.push_back([&](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

// The value comes from the finger's x alone, (x - 460) / 1000 of the range, and is then rounded.
// So 805 gives 3.45 and reports nothing new, 830 gives 3.7 and reports 4, 2000 and 100 clamp to 10
// and 0, and 1040 gives 5.8 and reports 6.
TEST_F(SliderTest, DragWithWholeNumbersSnapsAndReportsOnlyChanges) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    h.touchDown(1, 800, 540);  // 34 % along: 3.4
    h.step();
    EXPECT_EQ(slider->value(), 3);
    for (float x : {805.0f, 830.0f, 2000.0f, 100.0f, 1040.0f}) {
        h.touchMove(1, x, 600);  // drifting off the bar vertically keeps the drag
        h.step();
    }
    EXPECT_EQ(changes, (std::vector<float>{3, 4, 10, 0, 6})) << "3.45 is still 3; past the ends it clamps";
    // Fill and handle follow the snapped value, not the finger: 6 of 10 gives a 600-pixel fill and
    // a handle centred at 460 + 600 = 1060, with the finger at 1040.
    expectRect(slider->fillRect(), 460, 520, 600, 40);
    PixelRect handle = slider->handleRect();
    EXPECT_FLOAT_EQ(handle.x + handle.width / 2, 1060);
    h.touchUp(1, 1040, 600);
    h.step();
    EXPECT_EQ(slider->value(), 6);
}

// One slider runs through the rows, with the range set before the value so that clamping uses the
// new limits. A half rounds up, 2.5 to 3. The last row swaps the ends, min 10 and max 0, and 4
// must still come through unchanged.
TEST_F(SliderTest, SetValueClampsAndRounds) {
    struct Row {
        float min, max;
        bool whole;
        float in, out;
    };
    const Row rows[] = {
        {0, 10, true, 12.7f, 10}, {0, 10, true, -3, 0},     {0, 10, true, 2.5f, 3},  {0, 10, true, 2.49f, 2},
        {0, 1, false, 0.37f, 0.37f}, {0, 1, false, 1.5f, 1}, {5, 30, true, 12, 12},   {10, 0, false, 4, 4},
    };
    for (const Row& r : rows) {
        slider->minValue = r.min;
        slider->maxValue = r.max;
        slider->wholeNumbers = r.whole;
        slider->setValue(r.in);
        EXPECT_FLOAT_EQ(slider->value(), r.out) << r.in << " in " << r.min << ".." << r.max;
    }
    // Narrowing the range moves the value into it.
    slider->minValue = 0;
    slider->maxValue = 2;
    slider->wholeNumbers = true;
    slider->setValue(2);
    // No setValue follows, so value() has to answer with the clamped 1 as soon as the maximum
    // drops below the 2 set before.
    slider->maxValue = 1;
    EXPECT_EQ(slider->value(), 1);
    changes.clear();
    slider->setValue(1);
    EXPECT_TRUE(changes.empty()) << "setting the same value tells nobody";
}

// The bar reaches 20 pixels from y = 540, so a touch at 568 lies 8 pixels outside it. The handle
// is still at x = 960 when the finger lands at 1200, so the overhang height counts along the bar
// too. The press alone sets (1200 - 460) / 1000 = 0.74.
TEST_F(SliderTest, HandleOverhangGrabsAndNonInteractableIgnoresDrags) {
    slider->setValue(0.5f);
    h.touchDown(1, 1200, 568);  // above the bar, on the handle's overhang height
    h.step();
    EXPECT_NEAR(slider->value(), 0.74f, 1e-5f);
    h.touchUp(1, 1200, 568);
    h.step();
    slider->interactable = false;
    h.touchDown(2, 500, 540);
    h.step();
    EXPECT_NEAR(slider->value(), 0.74f, 1e-5f);
    // It still draws its three parts, faded.
    auto& cmds = h.engine.uiDrawList.commands;
    // Three commands after several steps show that the list holds one frame and does not pile up.
    // Index 1 is the fill, 0.74 of 1000 pixels, and index 2 the handle.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_FLOAT_EQ(cmds[1].rect.width, 740);
    EXPECT_FLOAT_EQ(cmds[2].color.a, slider->handleColor.a * 0.5f);
}

// ---- toggle ----

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Toggle* toggle = nullptr;
    Image* mark = nullptr;
    load([&](Scene& s) {
        auto& to = makeRect(s, makeCanvas(s), "Gamepad", {300, 300}, {80, 80});
        toggle = &to.addComponent<Toggle>();
        auto& mo = s.createObject("Checkmark", &to);
        // An inset of 10 on each side of the 80-pixel square leaves 60 by 60 starting at 270.
        mo.addComponent<RectTransform>().stretch(10);
        mark = &mo.addComponent<Image>();
        toggle->checkmark = mark;
    });
    std::vector<bool> seen;
    toggle->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    h.step();
    EXPECT_FALSE(mark->enabled()) << "off: no checkmark";
    EXPECT_EQ(h.engine.uiDrawList.commands.size(), 1u);

    tap(1, {300, 300});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    ASSERT_EQ(h.engine.uiDrawList.commands.size(), 2u);
    expectRect(h.engine.uiDrawList.commands[1].rect, 270, 270, 60, 60);

    h.touchDown(2, 300, 300);  // slid off before lifting: no flip
    h.step();
    h.touchMove(2, 600, 600);
    h.step();
    h.touchUp(2, 600, 600);
    h.step();
    EXPECT_TRUE(toggle->isOn());

    toggle->interactable = false;
    tap(3, {300, 300});
    EXPECT_TRUE(toggle->isOn());
    toggle->interactable = true;
    tap(4, {300, 300});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // The silent setter has to change the state for real: setIsOn(true) then finds nothing to
    // change and stays quiet. Had the toggle still been off, that call would add a third entry.
    toggle->setIsOnWithoutNotify(true);
    toggle->setIsOn(true);
    EXPECT_EQ(seen.size(), 2u);
}

// ---- joystick ----

class JoystickTest : public UiFixture {
protected:
    // Base of radius 150 centred at (300, 300).
    void SetUp() override {
        load([&](Scene& s) { stick = &makeRect(s, makeCanvas(s), "Joystick", {300, 300}, {300, 300}).addComponent<Joystick>(); });
    }
    void key(Key k, bool down) { h.key(static_cast<int>(k), down); }
    Joystick* stick = nullptr;
    const Vec2 center{300, 300};
    const float radius = 150;
};

// A finger beyond the rim is scaled back to length 1 with its direction kept: (-3, -4) has length
// 5 and gives (-0.6, -0.8). The dead zone cuts off without rescaling the rest, so 0.11 still reads
// 0.11.
TEST_F(JoystickTest, ValueFollowsTheFingerClampedWithADeadZone) {
    struct Row {
        Vec2 finger;  // offset from the centre, in radii
        Vec2 value;
        Vec2 handle;  // handle offset, in radii
    };
    const Row rows[] = {
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
        {{0, -0.5f}, {0, -0.5f}, {0, -0.5f}},
        {{0.6f, 0.8f}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {{2, 0}, {1, 0}, {1, 0}},                     // past the rim: clamped, handle stays on the base
        {{-3, -4}, {-0.6f, -0.8f}, {-0.6f, -0.8f}},
        {{0.05f, 0.05f}, {0, 0}, {0.05f, 0.05f}},     // dead zone: no value, though the handle moves
        {{0.11f, 0}, {0.11f, 0}, {0.11f, 0}},
    };
    // Pressing the centre first gives the stick finger 1, so later moves count even where they
    // leave the base.
    h.touchDown(1, center.x, center.y);
    h.step();
    for (const Row& r : rows) {
        Vec2 p = center + r.finger * radius;
        h.touchMove(1, p.x, p.y);
        h.step();
        SCOPED_TRACE(testing::Message() << r.finger.x << "," << r.finger.y);
        EXPECT_NEAR(stick->horizontal(), r.value.x, 1e-5f);
        EXPECT_NEAR(stick->vertical(), r.value.y, 1e-5f);
        Vec2 hc = stick->handleCenter();
        EXPECT_NEAR(hc.x, center.x + r.handle.x * radius, 1e-3f);
        EXPECT_NEAR(hc.y, center.y + r.handle.y * radius, 1e-3f);
    }
    h.touchUp(1, 900, 900);
    h.step();
    EXPECT_EQ(stick->value(), Vec2(0));
    EXPECT_EQ(stick->handleCenter(), center) << "the handle returns to the centre";
}

// If finger 2 were followed, (300, 225) would read 0 across and -0.5 up. The 0.5 from finger 1
// shows that the first holder keeps the stick.
TEST_F(JoystickTest, SecondFingerOnTheStickIsIgnored) {
    h.touchDown(1, 375, 300);
    h.step();
    h.touchDown(2, 300, 225);
    h.step();
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    h.touchUp(2, 300, 225);
    h.step();
    EXPECT_TRUE(stick->isHeld()) << "the other finger's lift does not let go";
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
}

// W and D together give a vector of length 1, about 0.7071 on each axis, not (1, 1). A finger
// replaces the keys instead of adding to them, though both stay down meanwhile.
TEST_F(JoystickTest, KeyboardStickFeedsItWhileNoFingerHoldsIt) {
    key(Key::W, true);
    key(Key::D, true);
    h.step();
    EXPECT_NEAR(stick->horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->vertical(), 0.70710678f, 1e-5f);

    h.touchDown(1, 300, 225);  // a finger takes over
    h.step();
    EXPECT_NEAR(stick->horizontal(), 0.0f, 1e-5f);
    EXPECT_NEAR(stick->vertical(), -0.5f, 1e-5f);
    h.touchUp(1, 300, 225);
    h.step();
    EXPECT_NEAR(stick->vertical(), 0.70710678f, 1e-5f) << "back to the keys once the finger lifts";

    key(Key::W, false);
    key(Key::D, false);
    h.step();
    EXPECT_EQ(stick->value(), Vec2(0));

    stick->useKeyboard = false;
    key(Key::Up, true);
    h.step();
    EXPECT_EQ(stick->value(), Vec2(0));
}

// Hiding must release the finger at once: value, hold and pointer ownership are read with no step
// in between. Finger 1 is still down when the stick returns, and its move to 400 would read about
// 0.67 if it were taken back.
TEST_F(JoystickTest, HiddenStickLetsGoAndReadsZero) {
    h.touchDown(1, 450, 300);
    h.step();
    ASSERT_NEAR(stick->horizontal(), 1.0f, 1e-5f);
    stick->object().setActive(false);
    EXPECT_EQ(stick->value(), Vec2(0));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(ui.pointerOwner(1), nullptr);
    stick->object().setActive(true);
    h.touchMove(1, 400, 300);
    h.step();
    EXPECT_EQ(stick->value(), Vec2(0)) << "the old finger does not come back to it";
}

TEST_F(JoystickTest, DrawsBaseAndHandleDiscs) {
    h.touchDown(1, 375, 300);
    h.step();
    auto& cmds = h.engine.uiDrawList.commands;
    ASSERT_EQ(cmds.size(), 2u);
    expectRect(cmds[0].rect, 150, 150, 300, 300);
    float hr = radius * stick->handleSize;
    expectRect(cmds[1].rect, 375 - hr, 300 - hr, 2 * hr, 2 * hr);
    EXPECT_EQ(cmds[1].bitmap, Ui::discSprite());
    // Two null bitmaps would also compare equal above, so this rules them out before the pixels
    // are read.
    ASSERT_TRUE(cmds[1].bitmap);
    EXPECT_EQ(cmds[1].bitmap->pixel(32, 32)[3], 255) << "opaque centre";
    EXPECT_EQ(cmds[1].bitmap->pixel(0, 0)[3], 0) << "clear corner";
}

// A floating stick: its rectangle is where a thumb may land (600 x 400 from (100, 100)), its base of
// radius 80 rests at a quarter across and half up, and comes down wherever the thumb does.
class FloatingJoystickTest : public UiFixture {
protected:
    void SetUp() override {
        load([&](Scene& s) {
            stick = &makeRect(s, makeCanvas(s), "Joystick", {400, 300}, {600, 400}).addComponent<Joystick>();
            stick->floating = true;
            stick->floatingRadius = 80;
            stick->restCenter = {0.25f, 0.5f};
        });
    }
    Joystick* stick = nullptr;
    const Vec2 rest{250, 300};
    const float radius = 80;
};

TEST_F(FloatingJoystickTest, TheBaseComesDownUnderTheThumbAndGoesBackToRest) {
    EXPECT_EQ(stick->baseCenter(), rest);
    struct Landing {
        Vec2 at;
    };
    // Far from the rest point, at a corner, and on the rest point itself: each landing reads still.
    const Landing landings[] = {{{600, 450}}, {{110, 110}}, {rest}};
    for (const Landing& l : landings) {
        SCOPED_TRACE(testing::Message() << l.at.x << "," << l.at.y);
        h.touchDown(1, l.at.x, l.at.y);
        h.step();
        EXPECT_EQ(stick->value(), Vec2(0)) << "the thumb's landing point is the centre";
        EXPECT_EQ(stick->baseCenter(), l.at);
        h.touchMove(1, l.at.x + radius * 0.5f, l.at.y);
        h.step();
        EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
        EXPECT_NEAR(stick->vertical(), 0.0f, 1e-5f);
        // Past the base's own radius it is full, whatever room the rectangle has.
        h.touchMove(1, l.at.x, l.at.y - radius * 3);
        h.step();
        EXPECT_NEAR(stick->vertical(), -1.0f, 1e-5f);
        EXPECT_NEAR(stick->handleCenter().y, l.at.y - radius, 1e-3f);
        h.touchUp(1, l.at.x, l.at.y - radius * 3);
        h.step();
        EXPECT_EQ(stick->value(), Vec2(0));
        EXPECT_EQ(stick->baseCenter(), rest) << "back to rest once the thumb lifts";
    }
    // Drawn where it stands, at its own radius.
    h.touchDown(1, 600, 450);
    h.step();
    auto& cmds = h.engine.uiDrawList.commands;
    ASSERT_EQ(cmds.size(), 2u);
    expectRect(cmds[0].rect, 600 - radius, 450 - radius, 2 * radius, 2 * radius);
}

TEST_F(FloatingJoystickTest, AFixedStickReadsTheSameLandingAsAPush) {
    // The same landing on a fixed stick is an offset from the rectangle's centre: the player would walk
    // at once. That is what the floating one is for.
    stick->floating = false;
    h.touchDown(1, 550, 300);
    h.step();
    EXPECT_GT(stick->horizontal(), 0.4f);
}

}  // namespace
