/*
 * Checks that the crosshair's tint follows the distance to a usable box ahead of the eye, even
 * when paused, and that loading a scene enables the touch controls only outside gamepad mode.
 */
#include "player/Crosshair.hpp"
#include "player/DisableUIGamepad.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct CrosshairTint : vtest::PlayerTest {
    Color32 tint() const { return world.rig.hud.crosshairImage->color32(); }
    void placeUsable(float distance) {
        // The box's near face `distance` ahead of the eye, on the line of sight.
        Transform& eye = *world.rig.cameraTransform;
        // The position set is the box's centre, 0.2 behind its near face: a distance of 2.4 puts
        // it 2.6 from the eye.
        world.usable->transform().setPosition(eye.position() + eye.forward() * (distance + 0.2f));
        h.step(2);
    }
};

TEST_F(CrosshairTint, RedWithinReachGreyBeyondIt) {
    struct Case {
        float distance;
        Color32 expect;
    };
    // Neighbouring cases expect different tints, so a colour left over from the previous case
    // fails.
    for (Case c : {Case{2.4f, {255, 95, 95, 255}}, Case{2.6f, {180, 180, 180, 255}}, Case{1.0f, {255, 95, 95, 255}},
                   Case{8.0f, {180, 180, 180, 255}}}) {
        placeUsable(c.distance);
        EXPECT_EQ(tint(), c.expect) << c.distance;
    }
}

TEST_F(CrosshairTint, ItTintsWhilePausedToo) {
    vtest::match().GameMenu.isPaused = true;
    placeUsable(2.0f);
    EXPECT_EQ(tint(), (Color32{255, 95, 95, 255}));
}

struct GamepadMode : vtest::PlayerTest {
    void SetUp() override {}  // each case loads the scene itself
};

TEST_F(GamepadMode, TouchControlsAreOffInGamepadModeAndOnOtherwise) {
    for (bool gamepad : {true, false}) {
        vtest::menu().MainMenu.isUsingGamepad = gamepad;
        // The mode must be set before this load, since nothing is stepped afterwards.
        h.load(3);
        for (auto* w : world.rig.hud.touchControls) EXPECT_EQ(w->enabled(), !gamepad);
    }
}

}  // namespace
