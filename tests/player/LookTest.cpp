#include <ostream>
#include "engine/core/Keys.hpp"
#include "player/CharacterCamera.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct Look : vtest::PlayerTest {
    game::CharacterCamera& look() { return *world.rig.look; }
    void SetUp() override {
        PlayerTest::SetUp();
        h.step(5);
        giveControl();
    }
    // Negative is up: the clamp case reaches -80 by dragging upwards.
    float pitch() const { return look().rotationY; }
    const game::CharacterCamera& look() const { return *world.rig.look; }
};

TEST_F(Look, TheSplitLineLiesAtTheWidthOver185) {
    // 1280 / 1.85 is about 691.9, so the line lies right of the middle.
    EXPECT_NEAR(look().halfScreenWidth, 1280.0f / 1.85f, 1e-3f);
    // A first touch at x = 640 (the middle) is left of the line: it does not look.
    h.touchDown(7, 640, 400);
    h.step();
    EXPECT_EQ(look().rightFingerId, -1);
    EXPECT_EQ(look().leftFingerId, 7);
}

TEST_F(Look, TenPixelsAtSensitivity12TurnTwoDegrees) {
    float yaw0 = yawDegrees();
    h.touchDown(3, 1000, 400);
    h.step();
    EXPECT_EQ(look().rightFingerId, 3);
    h.touchMove(3, 1010, 400);
    h.step();
    EXPECT_NEAR(yawDegrees() - yaw0, 2.0f, 0.01f);
    EXPECT_NEAR(vtest::match().CharacterCamera.lookInput.x, 2.0f, 1e-4f);
    // Ten pixels up tilt the view two degrees up.
    h.touchMove(3, 1010, 410);
    h.step();
    EXPECT_NEAR(pitch(), -2.0f, 0.01f);
    EXPECT_GT(world.rig.cameraTransform->forward().y, 0.0f);
    // A finger held still gives no turn.
    h.step();
    EXPECT_EQ(vtest::match().CharacterCamera.lookInput, Vec2(0, 0));
    float yaw1 = yawDegrees();
    h.step(5);
    EXPECT_NEAR(yawDegrees(), yaw1, 1e-3f);
}

TEST_F(Look, TheDesktopMouseLooksLikeAFinger) {
    using T = PlatformEvent::Type;
    float yaw0 = yawDegrees();
    h.event({T::MouseDown, 0, 1000, 400, 1});
    h.step();
    h.event({T::MouseMove, 0, 1010, 400, 0});
    h.step();
    EXPECT_NEAR(yawDegrees() - yaw0, 2.0f, 0.01f);
    h.event({T::MouseUp, 0, 1010, 400, 1});
    h.step();
    EXPECT_EQ(look().rightFingerId, -1);
}

TEST_F(Look, PitchIsClampedAndInputPastTheLimitIsLost) {
    h.touchDown(3, 1000, 100);
    h.step();
    // Twenty moves of 30 px are 600 px, or 120 degrees at 0.2 a pixel, well past the limit of 80.
    // The finger ends at y = 700.
    for (int i = 0; i < 20; ++i) {
        h.touchMove(3, 1000, 100 + 30.0f * static_cast<float>(i + 1));
        h.step();
    }
    EXPECT_FLOAT_EQ(pitch(), -80.0f);
    // Coming back down moves at once: nothing was stored beyond the limit.
    h.touchMove(3, 1000, 690);
    h.step();
    // 10 px down give back 2 degrees, from -80 to -78. Had the full 120 been stored, the view
    // would still sit at the limit.
    EXPECT_NEAR(pitch(), -78.0f, 0.01f);
}

TEST_F(Look, OnlyOneLookFingerIsFollowed) {
    h.touchDown(1, 900, 300);
    h.touchDown(2, 1100, 300);
    h.step();
    // Both fingers land right of the line in the same frame; the first one down is taken.
    EXPECT_EQ(look().rightFingerId, 1);
    float yaw0 = yawDegrees();
    h.touchMove(2, 1200, 300);  // the second finger is ignored
    h.step();
    EXPECT_NEAR(yawDegrees(), yaw0, 1e-3f);
    // The look finger slides over to the left side: it stays the look finger.
    h.touchMove(1, 300, 300);
    h.step();
    EXPECT_EQ(look().rightFingerId, 1);
    // 600 px to the left is 120 degrees, so 50 leaves a wide margin.
    EXPECT_LT(yawDegrees(), yaw0 - 50.0f);
    h.touchUp(1, 300, 300);
    h.step();
    EXPECT_EQ(look().rightFingerId, -1);
}

// A thumb flicks and lifts in the frame after its last move; the next touch on the look side (a
// tap on the page or reload button, or the start of the next swipe) must not turn the view by that
// flick again: a tap that jerks the view takes the crosshair off the page it was meant to pick up.
TEST_F(Look, ANewTouchDoesNotReplayTheLastSwipe) {
    struct Case {
        const char* name;
        float dx, dy;  // the last frame's move of the first finger
    };
    const Case cases[] = {{"turning right", 40, 0}, {"turning left", -40, 0}, {"tilting up", 0, 40}};
    for (const Case& c : cases) {
        h.touchDown(3, 1000, 300);
        h.step();
        h.touchMove(3, 1000 + c.dx, 300 + c.dy);
        h.step();
        h.touchUp(3, 1000 + c.dx, 300 + c.dy);
        h.step();
        const float yaw0 = yawDegrees(), pitch0 = pitch();
        h.touchDown(4, 1100, 200);
        h.step();
        EXPECT_NEAR(yawDegrees(), yaw0, 1e-3f) << c.name;
        EXPECT_NEAR(pitch(), pitch0, 1e-3f) << c.name;
        h.touchUp(4, 1100, 200);
        h.step();
        EXPECT_NEAR(yawDegrees(), yaw0, 1e-3f) << c.name;
        EXPECT_NEAR(pitch(), pitch0, 1e-3f) << c.name;
    }
}

TEST_F(Look, PausedOrLockedTheViewDoesNotTurn) {
    for (int which = 0; which < 2; ++which) {
        if (which == 0) vtest::match().GameMenu.isPaused = true;
        else vtest::match().CharacterCamera.canMove = false;
        float yaw0 = yawDegrees();
        h.touchDown(4, 1000, 300);
        h.step();
        h.touchMove(4, 1100, 300);
        h.step();
        EXPECT_NEAR(yawDegrees(), yaw0, 1e-3f) << which;
        h.touchUp(4, 1100, 300);
        h.step();
        vtest::match().GameMenu.isPaused = false;
        vtest::match().CharacterCamera.canMove = true;
    }
}

// A finger down on either side when the game pauses and lifted during the pause: after Continue a
// new finger looks at once, 10 px a frame turning 2 degrees a frame.
struct LiftedInPause {
    const char* name;
    float heldX;      // where the lifted finger was down
    bool byPauseTap;  // paused by a second finger on the pause button, else by Escape
    friend std::ostream& operator<<(std::ostream& o, const LiftedInPause& c) { return o << c.name; }
};
class LookAfterPause : public Look, public ::testing::WithParamInterface<LiftedInPause> {};

TEST_P(LookAfterPause, AFingerLiftedWhilePausedIsLetGo) {
    const LiftedInPause& c = GetParam();
    h.touchDown(5, c.heldX, 300);
    h.step();
    auto pauseOrContinue = [&] {
        if (c.byPauseTap) {
            ASSERT_TRUE(h.tap(vtest::match().GameMenu.isPaused ? "Continue Button" : "Pause Button", 6));
        } else {
            h.key(static_cast<int>(Key::Escape), true);
            h.step();
            h.key(static_cast<int>(Key::Escape), false);
        }
        h.stepSeconds(0.2);
    };
    pauseOrContinue();
    ASSERT_TRUE(vtest::match().GameMenu.isPaused);
    h.touchUp(5, c.heldX, 300);
    h.step(3);
    pauseOrContinue();
    ASSERT_FALSE(vtest::match().GameMenu.isPaused);
    float yaw = yawDegrees();
    h.touchDown(9, 1000, 400);
    h.step();
    for (int i = 1; i <= 3; ++i) {
        h.touchMove(9, 1000 + 10.0f * static_cast<float>(i), 400);
        h.step();
        EXPECT_NEAR(yawDegrees() - yaw, 2.0f, 0.01f) << "frame " << i;
        yaw = yawDegrees();
    }
    // The stick's side is free again too.
    h.touchDown(10, 300, 300);
    h.step();
    EXPECT_EQ(look().leftFingerId, 10);
}
INSTANTIATE_TEST_SUITE_P(Pauses, LookAfterPause,
                         ::testing::Values(LiftedInPause{"LookFingerEscape", 1000, false},
                                           LiftedInPause{"LookFingerPauseButton", 1000, true},
                                           LiftedInPause{"StickSideEscape", 300, false},
                                           LiftedInPause{"StickSidePauseButton", 300, true}));

TEST_F(Look, AFullRightStickTurnsTwelveDegreesASecondAtSensitivity12) {
    vtest::menu().MainMenu.isUsingGamepad = true;
    float yaw0 = yawDegrees();
    h.padAxis(static_cast<int>(PadAxis::RightX), 1.0f);
    h.step(60);
    EXPECT_NEAR(yawDegrees() - yaw0, 12.0f, 0.25f);
    h.padAxis(static_cast<int>(PadAxis::RightX), 0.0f);
    h.padAxis(static_cast<int>(PadAxis::RightY), 1.0f);  // stick up looks up
    h.step(60);
    EXPECT_NEAR(pitch(), -12.0f, 0.25f);
    // Touches are not read in gamepad mode.
    float yaw1 = yawDegrees();
    h.padAxis(static_cast<int>(PadAxis::RightY), 0.0f);
    h.touchDown(5, 1000, 300);
    h.step();
    h.touchMove(5, 1100, 300);
    h.step();
    EXPECT_NEAR(yawDegrees(), yaw1, 1e-3f);
}

}  // namespace
