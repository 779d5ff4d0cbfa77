// Canvas scaling, layout, pointer routing and the draw list.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.hpp"
#include "ui/UiFixture.hpp"

namespace {

using namespace engine;
using vtest::expectRect;
using vtest::UiFixture;

// ---- canvas scaling ----

struct ScaleCase {
    // Becomes the end of the test's name through the lambda at the bottom of the suite, so it must
    // be unique and hold no spaces or dashes.
    const char* name;
    int width, height;
    float left, right, top, bottom;  // safe-area insets in pixels
    CanvasScale mode;
    // Weight between the two size ratios: 0 takes the width's, 1 the height's. Expand and
    // ConstantPixelSize give the same scale whatever stands here.
    float match;
    float scale;  // expected pixels per canvas unit
};

// Joins the UI fixture to the case table. GoogleTest builds a new fixture for each case, so window
// size and insets never leak from one row to the next.
class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, KeepsProportionsAndCornersInsideTheSafeArea) {
    const ScaleCase c = GetParam();
    h.platform.width = c.width;
    h.platform.height = c.height;
    h.platform.safeLeft = c.left;
    h.platform.safeRight = c.right;
    h.platform.safeTop = c.top;
    h.platform.safeBottom = c.bottom;
    Canvas* canvas = nullptr;
    RectTransform *corner = nullptr, *crosshair = nullptr;
    // The builder fills the pointers declared above through reference captures. They are used
    // straight after load, which relies on load running the builder before it returns.
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        canvas = co.getComponent<Canvas>();
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        // A pause button in the top-right corner, 50 units in from both edges.
        corner = &s.createObject("Corner", &co).addComponent<RectTransform>();
        // The arguments are anchor, offset, size and pivot. With both anchor and pivot at (1, 1),
        // the offset runs from the safe area's top-right corner to the button's own top-right
        // corner, so the gap does not depend on the button's size.
        corner->place(Vec2(1, 1), Vec2(-50, -50), Vec2(200, 200), Vec2(1, 1));
        crosshair = &s.createObject("Crosshair", &co).addComponent<RectTransform>();
        crosshair->place(Vec2(0.5f), Vec2(0), Vec2(32, 32));
    });
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);

    // Edges are measured against the safe area, not the window. In the notched case the safe area
    // is 2480 x 1040, the scale is 1040 / 1080, and the 50-unit gap comes to about 48.1 pixels.
    PixelRect safe = h.platform.safeArea();
    PixelRect r = corner->screenRect();
    EXPECT_NEAR(r.width, r.height, 1e-3f) << "a square stays square";
    EXPECT_NEAR(r.width, 200 * c.scale, 1e-2f);
    EXPECT_NEAR(r.x + r.width, safe.x + safe.width - 50 * c.scale, 1e-2f);
    EXPECT_NEAR(r.y + r.height, safe.y + safe.height - 50 * c.scale, 1e-2f);

    // Uneven insets move the centre: with 100 pixels off the left and 60 off the right of 2640,
    // the aim point is x = 1340 rather than 1320.
    Vec2 aim = crosshair->screenCenter();
    EXPECT_NEAR(aim.x, safe.x + safe.width / 2, 1e-3f);
    EXPECT_NEAR(aim.y, safe.y + safe.height / 2, 1e-3f);

    // Expand takes the smaller ratio, so neither side drops below the reference. At 1440 x 1080
    // the ratios are 0.75 and 1; scale 0.75 gives a canvas of 1920 x 1440 units. The small slack
    // absorbs float rounding.
    if (c.mode == CanvasScale::Expand) {
        // The whole reference layout fits, whatever the aspect.
        EXPECT_GE(canvas->sizeInUnits().x, 1920 - 1e-2f);
        EXPECT_GE(canvas->sizeInUnits().y, 1080 - 1e-2f);
    }
}

const auto kMatch = CanvasScale::MatchWidthOrHeight;
// Expected scales come from the safe area divided by 1920 x 1080. For 2640 x 1080 the ratios are
// 1.375 and 1: match 1 gives 1, match 0 gives 1.375, and match 0.5 gives their geometric mean,
// sqrt(1.375), about 1.173, not the average 1.1875. ConstantPixelSize stays at 1 even in a smaller
// window with an inset.
INSTANTIATE_TEST_SUITE_P(
    Ui, CanvasScaling,
    ::testing::Values(ScaleCase{"FourByThree", 1440, 1080, 0, 0, 0, 0, kMatch, 1, 1.0f},
                      ScaleCase{"TwentyTwoByNine", 2640, 1080, 0, 0, 0, 0, kMatch, 1, 1.0f},
                      ScaleCase{"SmallFourByThree", 960, 720, 0, 0, 0, 0, kMatch, 1, 2.0f / 3.0f},
                      ScaleCase{"WideMatchedByWidth", 2640, 1080, 0, 0, 0, 0, kMatch, 0, 1.375f},
                      ScaleCase{"HalfMatchBlendsRatios", 2640, 1080, 0, 0, 0, 0, kMatch, 0.5f, std::sqrt(1.375f)},
                      ScaleCase{"ExpandFourByThree", 1440, 1080, 0, 0, 0, 0, CanvasScale::Expand, 1, 0.75f},
                      ScaleCase{"ExpandTwentyTwoByNine", 2640, 1080, 0, 0, 0, 0, CanvasScale::Expand, 1, 1.0f},
                      ScaleCase{"NotchedTwentyTwoByNine", 2640, 1080, 100, 60, 0, 40, kMatch, 1, 1040.0f / 1080.0f},
                      ScaleCase{"ConstantPixels", 960, 720, 0, 0, 30, 0, CanvasScale::ConstantPixelSize, 1, 1.0f}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, ResizedWindowReflowsTheCanvas) {
    RectTransform* corner = nullptr;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        corner = &s.createObject("Corner", &co).addComponent<RectTransform>();
        corner->place(Vec2(1, 0), Vec2(0), Vec2(100, 100), Vec2(1, 0));
    });
    expectRect(corner->screenRect(), 1820, 0, 100, 100);
    // No frame is stepped between the resize and the next check, so screenRect must work from the
    // current window size and not from a rectangle saved at load. Both ratios are now 2/3, so the
    // 100-unit square is 66.7 pixels wide whichever side the canvas matches.
    h.platform.width = 1280;
    h.platform.height = 720;
    expectRect(corner->screenRect(), 1280 - 200.0f / 3, 0, 200.0f / 3, 200.0f / 3);
}

// ---- rect layout ----

TEST_F(UiFixture, AnchorsStretchAndLocalScaleShrinksAboutThePivotWithChildren) {
    RectTransform *half = nullptr, *scaled = nullptr, *child = nullptr;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        half = &s.createObject("LeftHalf", &co).addComponent<RectTransform>();
        // The anchors span the left half of the canvas, 960 x 1080. sizeDelta is added to that
        // span, so -20 leaves 940 x 1060, and the centred pivot splits the loss into 10 units on
        // each side.
        half->anchorMin = Vec2(0);
        half->anchorMax = Vec2(0.5f, 1);
        half->sizeDelta = Vec2(-20, -20);
        auto& so = makeRect(s, co, "Scaled", Vec2(500, 500), Vec2(400, 200));
        // Scaling works about the pivot, here the centre: 400 x 200 becomes 200 x 100 while (500,
        // 500) stays put, which moves the bottom-left corner from (300, 400) to (400, 450).
        so.transform().setLocalScale(Vec3(0.5f, 0.5f, 0));  // flat: z is ignored
        scaled = so.getComponent<RectTransform>();
        child = &s.createObject("Child", &so).addComponent<RectTransform>();
        child->stretch(10);
    });
    expectRect(half->screenRect(), 10, 10, 940, 1060);
    expectRect(scaled->screenRect(), 400, 450, 200, 100);
    // The 10-unit inset shrinks with its parent: 5 pixels.
    expectRect(child->screenRect(), 405, 455, 190, 90);
    EXPECT_EQ(scaled->screenCenter(), Vec2(500, 500));
}

// ---- pointer routing ----

TEST_F(UiFixture, FingerGoesToTheTopmostShownRaycastTarget) {
    // The button callbacks hold references to these counters, so they must stay alive for as long
    // as fingers are sent to the scene.
    Counted under, over, topCanvas, bottomCanvas, blocked, belowDisabled, hidden;
    Image* disabledCover = nullptr;
    load([&](Scene& s) {
        // Made first but sorted on top.
        auto& top = makeCanvas(s, 5, "Top");
        auto& co = makeCanvas(s, 0, "Bottom");
        makeButton(s, co, "Under", {100, 100}, {100, 100}, under);
        makeButton(s, co, "Over", {120, 100}, {100, 100}, over);  // later sibling: drawn above
        makeButton(s, co, "BottomCanvas", {400, 100}, {100, 100}, bottomCanvas);
        makeButton(s, top, "TopCanvas", {400, 100}, {100, 100}, topCanvas);
        makeButton(s, co, "Blocked", {700, 100}, {100, 100}, blocked);
        makeRect(s, co, "Panel", {700, 100}, {300, 300}).addComponent<Image>();  // a plain panel on top
        makeButton(s, co, "BelowDisabled", {1000, 100}, {100, 100}, belowDisabled);
        disabledCover = &makeRect(s, co, "Cover", {1000, 100}, {300, 300}).addComponent<Image>();
        // Two ways of hiding are covered: here only the image component is off, while the folder
        // below is inactive as an object and takes its child button with it.
        disabledCover->setEnabled(false);
        auto& folder = s.createObject("HiddenFolder", &co);
        makeButton(s, folder, "Hidden", {1300, 100}, {100, 100}, hidden);
        folder.setActive(false);
    });

    // Under covers x 50 to 150 and Over 70 to 170, so x = 110 lies in both and x = 60 in Under
    // alone.
    tap(1, {110, 100});
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(under.downs, 0);
    tap(2, {60, 100});  // only the lower button is there
    EXPECT_EQ(under.clicks, 1);
    tap(3, {400, 100});
    EXPECT_EQ(topCanvas.clicks, 1);
    EXPECT_EQ(bottomCanvas.downs, 0);

    // Pressed and lifted by hand instead of with tap, because the ownership questions only make
    // sense while the finger is down. A plain image blocks what lies beneath it but is no widget,
    // so the finger counts as over the interface and still has no owner.
    h.touchDown(4, 700, 100);
    h.step();
    EXPECT_EQ(blocked.downs, 0);
    EXPECT_TRUE(ui.isPointerOverUi(4)) << "the panel swallows the finger";
    EXPECT_EQ(ui.pointerOwner(4), nullptr);
    h.touchUp(4, 700, 100);
    h.step();
    EXPECT_FALSE(ui.isPointerOverUi(4));

    tap(5, {1000, 100});
    EXPECT_EQ(belowDisabled.clicks, 1) << "a disabled image takes no touches";
    // Cover is 300 wide around x = 1000, so its left edge is 850. The plain panel has the same
    // width but starts at 550, which is why both values are compared.
    for (const auto& cmd : h.engine.uiDrawList.commands)
        EXPECT_FALSE(cmd.rect.width == 300 && cmd.rect.x == 850) << "a disabled image is not drawn";

    tap(6, {1300, 100});
    EXPECT_EQ(hidden.downs, 0);
    // The hidden button is 100 wide around x = 1300, so 1250 would be its left edge. No other
    // image in this scene starts there.
    for (const auto& cmd : h.engine.uiDrawList.commands)
        EXPECT_FALSE(cmd.rect.x == 1250) << "a hidden object's image is not drawn";
    EXPECT_EQ(ui.widgetAt({1300, 100}), nullptr);
    EXPECT_EQ(ui.widgetAt({400, 100}), topCanvas.button);
}

TEST_F(UiFixture, JoystickLookAreaAndButtonTakeThreeFingersAtOnce) {
    Joystick* stick = nullptr;
    Counted run;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        stick = &makeRect(s, co, "Joystick", {200, 200}, {300, 300}).addComponent<Joystick>();
        makeButton(s, co, "Run", {1700, 200}, {200, 200}, run);
    });

    h.touchDown(1, 200, 200);   // joystick
    h.touchDown(2, 1200, 600);  // look side: no widget
    h.touchDown(3, 1700, 200);  // run button
    h.step();
    // The stick's radius is half its 300-pixel width, so 75 pixels to the right of its centre
    // reads as 75 / 150 = 0.5.
    h.touchMove(1, 275, 200);
    h.touchMove(2, 1230, 610);
    h.step();

    // An assertion that stops the test, since the lines below index touches 0 to 2. They appear in
    // the order in which the fingers landed.
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input.touch(1).deltaPosition, Vec2(30, 10)) << "the look finger's raw movement stays readable";
    EXPECT_EQ(input.touch(2).phase, TouchPhase::Stationary);
    EXPECT_EQ(ui.pointerOwner(1), stick);
    EXPECT_FALSE(ui.isPointerOverUi(2));
    EXPECT_EQ(ui.pointerOwner(3), run.button);
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    EXPECT_TRUE(run.button->isPressed());
    EXPECT_EQ(run.downs, 1);

    // The look finger sweeping across the stick and the button changes neither.
    h.touchMove(2, 200, 200);
    // A finger belongs to whatever it landed on. This one landed on nothing, so passing over a
    // control must neither press it nor take it over.
    h.step();
    h.touchMove(2, 1700, 200);
    h.step();
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-5f);
    EXPECT_EQ(run.downs, 1);

    // One finger's lift and another's move arrive in the same step, and both must be handled: the
    // button clicks while the stick swings from right to up.
    h.touchUp(3, 1700, 200);
    h.touchMove(1, 200, 275);
    h.step();
    EXPECT_EQ(run.clicks, 1);
    EXPECT_EQ(run.ups, 1);
    EXPECT_NEAR(stick->horizontal(), 0.0f, 1e-5f);
    EXPECT_NEAR(stick->vertical(), 0.5f, 1e-5f);

    h.touchUp(2, 1700, 200);  // lifting the look finger over the button clicks nothing
    h.touchUp(1, 200, 275);
    h.step();
    EXPECT_EQ(run.clicks, 1);
    EXPECT_EQ(stick->value(), Vec2(0));
}

TEST_F(UiFixture, DisabledControlImagesTurnTheControlsOffForTouch) {
    Counted run;
    Joystick* stick = nullptr;
    Image *base = nullptr, *handle = nullptr;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        makeButton(s, co, "Run", {1700, 200}, {200, 200}, run);
        auto& jo = makeRect(s, co, "Joystick", {200, 200}, {300, 300});
        base = &jo.addComponent<Image>();
        stick = &jo.addComponent<Joystick>();
        auto& ho = s.createObject("Handle", &jo);
        ho.addComponent<RectTransform>().place(Vec2(0.5f), Vec2(0), Vec2(100, 100));
        handle = &ho.addComponent<Image>();
        // With its own images assigned, the stick draws no discs and leaves the drawing to them.
        // They also decide whether it takes touches, as the disabled case below shows.
        stick->baseImage = base;
        stick->handleImage = handle;
    });
    // What gamepad mode does to the touch controls' images.
    for (Image* img : {run.image, base, handle}) img->setEnabled(false);
    h.touchDown(1, 1700, 200);
    h.touchDown(2, 250, 200);
    h.step();
    EXPECT_EQ(run.downs, 0);
    EXPECT_FALSE(stick->isHeld());
    EXPECT_TRUE(h.engine.uiDrawList.commands.empty()) << "nothing of them is drawn";
    // Both fingers are lifted before the images come back, so the next touch is a fresh press and
    // not an old one still held.
    h.touchUp(1, 1700, 200);
    h.touchUp(2, 250, 200);
    h.step();

    for (Image* img : {run.image, base, handle}) img->setEnabled(true);
    h.touchDown(2, 275, 200);
    h.step();
    EXPECT_TRUE(stick->isHeld());
    ASSERT_EQ(h.engine.uiDrawList.commands.size(), 3u) << "run image, base image, handle image; no own discs";
    // Drawing follows the hierarchy: Run first, then the joystick's base, then its child handle,
    // so index 2 is the handle.
    PixelRect hr = h.engine.uiDrawList.commands[2].rect;
    EXPECT_FLOAT_EQ(hr.x + hr.width / 2, 275) << "the handle image follows the finger";
    EXPECT_FLOAT_EQ(hr.y + hr.height / 2, 200);
}

// ---- drawing ----

TEST_F(UiFixture, DrawListHoldsShownWidgetsBackToFrontInPixels) {
    h.platform.width = 960;  // half the reference: canvas units are half pixels
    h.platform.height = 540;
    Counted b;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        auto& bg = makeRect(s, co, "Background", {960, 540}, {1920, 1080});
        bg.addComponent<Image>().setColor(Color32{10, 20, 30, 255});
        auto& label = makeRect(s, co, "Label", {960, 900}, {800, 100}).addComponent<Text>();
        label.text = "PAUSED";
        label.fontSize = 60;
        label.alignment = TextAlign::Left;
        makeButton(s, co, "Button", {400, 400}, {200, 100}, b);
        b.image->sprite = Ui::discSprite();
        auto& ghost = makeRect(s, co, "Invisible", {0, 0}, {10, 10}).addComponent<Image>();
        // The image stays enabled and only its alpha is 0, so this covers a different skip from
        // the disabled images above.
        ghost.setAlpha(0);
    });
    // Held by reference, so after each later step the same name shows the newly built list.
    auto& cmds = h.engine.uiDrawList.commands;
    ASSERT_EQ(cmds.size(), 3u) << "a fully transparent image is skipped";
    EXPECT_EQ(cmds[0].kind, UiDrawCommand::Kind::Quad);
    expectRect(cmds[0].rect, 0, 0, 960, 540);
    EXPECT_EQ(cmds[0].bitmap, nullptr);
    EXPECT_NEAR(cmds[0].color.g, 20 / 255.0f, 1e-6f);
    EXPECT_EQ(cmds[1].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(cmds[1].text, "PAUSED");
    EXPECT_FLOAT_EQ(cmds[1].fontSize, 30);
    EXPECT_EQ(cmds[1].align, TextAlign::Left);
    // In canvas units the button's corner is (400 - 100, 400 - 50) = (300, 350) and its size 200 x
    // 100. At half scale that becomes (150, 175) and 100 x 50.
    expectRect(cmds[2].rect, 150, 175, 100, 50);
    EXPECT_EQ(cmds[2].bitmap, Ui::discSprite());
    EXPECT_EQ(cmds[2].color, b.button->normalColor);

    // Touches are in window pixels, so (200, 200) hits the button centred at (400, 400) in canvas
    // units.
    h.touchDown(1, 200, 200);
    h.step();
    EXPECT_EQ(cmds[2].color, b.button->pressedColor);
    // The finger is still down here, so this also shows that the disabled colour wins over the
    // pressed one.
    b.button->setInteractable(false);
    h.step();
    EXPECT_EQ(cmds[2].color, b.button->disabledColor);
}

// ---- nine-slice images ----

struct SliceCase {
    const char* name;
    int windowWidth;        // the canvas is scaled from the 1920 reference
    float width, height;    // the image, in canvas units
    float sliceSize;        // canvas units
    float border;           // expected pixels of the outer slices each way (x, then y)
    float borderY;
    // Quads for one bitmap. The face and the frame are cut alike, so the draw list holds twice
    // this number.
    std::size_t quads;
};

class SlicedImage : public UiFixture, public ::testing::WithParamInterface<SliceCase> {};

TEST_P(SlicedImage, KeepsItsBorderAtOneSizeAndCoversItsRectangleOnce) {
    const SliceCase& c = GetParam();
    h.platform.width = c.windowWidth;
    // Keeps the window at 16:9, so the width and height ratios agree and the canvas scale is
    // simply windowWidth / 1920.
    h.platform.height = c.windowWidth * 9 / 16;
    auto sprite = std::make_shared<Bitmap>(64, 64);
    auto frame = std::make_shared<Bitmap>(64, 64);
    Image* image = nullptr;
    load([&](Scene& s) {
        auto& co = makeCanvas(s);
        co.getComponent<Canvas>()->referenceResolution = {1920, 1080};
        image = &makeRect(s, co, "Panel", {960, 540}, {c.width, c.height}).addComponent<Image>();
        image->sprite = sprite;
        image->sliceSize = c.sliceSize;
        // The share of the bitmap cut off for each border: a quarter of 64, so 16 bitmap pixels
        // are drawn at sliceSize whatever the panel's size.
        image->sliceFraction = 0.25f;
        image->frame = frame;
        image->frameColor = Vec4(1, 0, 0, 1);
    });
    const PixelRect r = image->screenRect();
    auto& cmds = h.engine.uiDrawList.commands;
    ASSERT_EQ(cmds.size(), 2 * c.quads) << "the face's slices, then the frame's";
    // Only the face's slices are summed, as the frame covers the same rectangle again. Overlaps
    // would push the total above the rectangle's area and gaps below it; 1 % is allowed for
    // rounding.
    float area = 0;
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const bool face = i < c.quads;
        EXPECT_EQ(cmds[i].bitmap, face ? sprite : frame);
        EXPECT_EQ(cmds[i].color, face ? Vec4(1) : Vec4(1, 0, 0, 1));
        if (face) area += cmds[i].rect.width * cmds[i].rect.height;
        EXPECT_GE(cmds[i].rect.x, r.x - 1e-3f);
        EXPECT_LE(cmds[i].rect.x + cmds[i].rect.width, r.x + r.width + 1e-3f);
    }
    EXPECT_NEAR(area, r.width * r.height, 1e-2f * r.width * r.height) << "slices overlap or leave gaps";
    // The unsliced case is one quad over the whole rectangle and has no corner slices, so the
    // checks below do not apply.
    if (c.quads == 1) {
        expectRect(cmds[0].rect, r.x, r.y, r.width, r.height);
        return;
    }
    // The first slice is the top-left corner: the sprite's own corner, at the border's size.
    expectRect(cmds[0].rect, r.x, r.y + r.height - c.borderY, c.border, c.borderY);
    // The uv holds left, top, right and bottom as shares of the bitmap, with v growing downwards.
    // Slices run from the top-left corner to the bottom-right one, so the last starts at 0.75 both
    // ways.
    EXPECT_EQ(cmds[0].uv, Vec4(0, 0, 0.25f, 0.25f));
    EXPECT_EQ(cmds[c.quads - 1].uv, Vec4(0.75f, 0.75f, 1, 1));
}

// The border scales with the window: 26 units at 960 wide is 13 pixels. The thin panel is 40 wide,
// less than 2 x 26, so its side borders shrink to 20. Its height of 112 still has room for a
// middle row, which leaves two columns by three rows, 6 quads.
INSTANTIATE_TEST_SUITE_P(
    Panels, SlicedImage,
    ::testing::Values(SliceCase{"button", 1920, 520, 112, 26, 26, 26, 9}, SliceCase{"card", 1920, 1640, 1040, 26, 26, 26, 9},
                      SliceCase{"halfScreen", 960, 520, 112, 26, 13, 13, 9},
                      // Narrower than two borders: each side gets half, and the empty middle column goes.
                      SliceCase{"thin", 1920, 40, 112, 26, 20, 26, 6}, SliceCase{"unsliced", 1920, 520, 112, 0, 0, 0, 1}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- missing pieces and lifetimes ----

TEST_F(UiFixture, WidgetDestroyedWhileHeldForgetsItsFinger) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Doomed", {100, 100}, {100, 100}, b); });
    h.touchDown(1, 100, 100);
    h.step();
    ASSERT_EQ(b.downs, 1);
    // Destroyed between press and lift, when the interface still has this button as the finger's
    // owner. The following step must clear that link before the lift arrives.
    b.button->object().destroy();
    h.step();
    EXPECT_EQ(ui.pointerOwner(1), nullptr);
    h.touchUp(1, 100, 100);
    h.step();  // nothing left to call: the sanitizer build would catch a stale pointer here
    EXPECT_EQ(ui.widgetAt({100, 100}), nullptr);
}

TEST_F(UiFixture, SceneChangeWhileAFingerIsDownLeavesNoStalePointer) {
    Counted b;
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "Old", {100, 100}, {100, 100}, b); });
    h.touchDown(1, 100, 100);
    h.step();
    Counted fresh;
    // Loads a second scene while finger 1 is still down. The old button's spot must then hit
    // nothing, and the late lift must not reach the button that is gone.
    load([&](Scene& s) { makeButton(s, makeCanvas(s), "New", {500, 500}, {100, 100}, fresh); });
    EXPECT_EQ(ui.widgetAt({100, 100}), nullptr);
    h.touchUp(1, 100, 100);
    h.step();
    // A new finger shows that routing still works in the new scene after the leftover one.
    tap(2, {500, 500});
    EXPECT_EQ(fresh.clicks, 1);
}

TEST(UiLifetime, InterfaceGoneBeforeItsSceneIsHarmless) {
    vtest::EngineHarness h{SceneTable{{0, "Ui", [](Scene& s) {
                                           auto& co = s.createObject("Canvas");
                                           co.addComponent<Canvas>();
                                           s.createObject("Button", &co).addComponent<Button>();
                                       }}}};
    // Held by pointer so that the test can end its life early, while the engine and the loaded
    // scene go on.
    auto ui = std::make_unique<Ui>();
    h.engine.addSubsystem(*ui);
    h.engine.provide<engine::Ui>(*ui);
    h.load(0);
    ui.reset();
    // The interface must have withdrawn itself as a service when it was destroyed, or later
    // lookups would return a dangling pointer.
    EXPECT_EQ(h.engine.tryService<engine::Ui>(), nullptr);
    // The harness unloads the scene on the way out; its widgets must not call the dead interface.
}

TEST(UiLifetime, WithoutInputTheInterfaceStillDrawsAndSaysWhyOnce) {
    std::vector<std::string> lines;
    // The sink is a plain function, so the lambda captures nothing and gets the vector through the
    // user pointer instead.
    setLogSink([](std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); }, &lines);
    // Declared before the harness, so it is destroyed after it and outlives the scene's widgets,
    // the reverse of the test above. No Input is ever added to this engine.
    Ui ui;
    vtest::EngineHarness h{SceneTable{{0, "Ui", [](Scene& s) {
                                           auto& co = s.createObject("Canvas");
                                           co.addComponent<Canvas>();
                                           s.createObject("Image", &co).addComponent<Image>();
                                       }}}};
    h.engine.addSubsystem(ui);
    h.engine.provide<engine::Ui>(ui);
    h.load(0);
    h.touchDown(1, 640, 360);
    h.step(3);
    // The sink is global and points at a local vector, so it has to be removed before the test
    // returns.
    setLogSink(nullptr, nullptr);
    EXPECT_EQ(h.engine.uiDrawList.commands.size(), 1u);
    // Exactly one line must match: none would leave the dead controls unexplained, and more would
    // mean the message repeats as frames go by.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("no input") != std::string::npos; }), 1);
}

}  // namespace
