/*
 * Moves the player about the fixture's slab ground and checks distance covered, fall speed,
 * animator speed, ground number and footstep sound. The shared setup lets the body settle before
 * it hands over control. A test then feeds in joystick or gamepad input, or writes the match flags
 * directly, steps the harness, and reads the outcome from the rig and the same match state. A step
 * is a sixtieth of a second, so step counts double as durations: 60 steps are one second. Stick
 * deflections and ground surfaces run as parameterized cases.
 */
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/core/Keys.hpp"
#include "player/CharacterMovement.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct Movement : vtest::PlayerTest {
    game::CharacterMovement& movement() { return *world.rig.movement; }
    void SetUp() override {
        PlayerTest::SetUp();
        h.step(30);  // settle on the ground
        giveControl();
    }
    // Horizontal speed over one second of steady input.
    float measureSpeed() {
        // Five frames let the input take effect before the first sample. The distance over the
        // next 60 frames, one second, is then the speed itself; height is left out so that
        // vertical motion does not count.
        h.step(5);
        Vec3 a = position();
        h.step(60);
        Vec3 b = position();
        return glm::length(Vec2(b.x - a.x, b.z - a.z));
    }
};

struct StickCase {
    Vec2 stick;
    float speed;
    float animatorSpeed;
};

class WalkingByJoystick : public Movement, public ::testing::WithParamInterface<StickCase> {};

TEST_P(WalkingByJoystick, SpeedAndAnimatorSpeedFollowTheDeflection) {
    auto c = GetParam();
    holdJoystick(c.stick);
    EXPECT_NEAR(measureSpeed(), c.speed, 0.03f);
    EXPECT_NEAR(world.rig.animator->speed, c.animatorSpeed, 1e-3f);
    EXPECT_TRUE(vtest::match().CharacterMovement.isWalking);
    EXPECT_TRUE(world.rig.animator->getBool("isWalking"));
    EXPECT_FALSE(world.rig.hud.runButton->interactable());
    // With the stick back at rest the animation speed is exactly 1 again and the run button usable.
    releaseJoystick();
    // releaseJoystick has already stepped once, so the checks below look two frames after the
    // finger lifted.
    h.step();
    EXPECT_FALSE(vtest::match().CharacterMovement.isWalking);
    EXPECT_EQ(world.rig.animator->speed, 1.0f);
    EXPECT_TRUE(world.rig.hud.runButton->interactable());
}

// Speed is 1.8 times the stick's length: half deflection gives 0.9, and {0.6, 0.8} has length 1
// and gives 1.8, no faster than straight ahead.
INSTANTIATE_TEST_SUITE_P(Deflections, WalkingByJoystick,
                         ::testing::Values(StickCase{{0, 0.5f}, 0.9f, 0.5f}, StickCase{{0, 1}, 1.8f, 1.0f},
                                           StickCase{{-1, 0}, 1.8f, 1.0f}, StickCase{{0, -1}, 1.8f, 1.0f},
                                           StickCase{{0.6f, 0.8f}, 1.8f, 1.0f}));

// Both axes at 1 make a vector of length 1.41, which unclamped would walk at about 2.5.
TEST_F(Movement, AFullGamepadDiagonalIsClampedToWalkingSpeed) {
    vtest::menu().MainMenu.isUsingGamepad = true;
    h.padAxis(static_cast<int>(PadAxis::LeftX), 1.0f);
    h.padAxis(static_cast<int>(PadAxis::LeftY), 1.0f);
    EXPECT_NEAR(measureSpeed(), 1.8f, 0.03f);
    EXPECT_NEAR(world.rig.animator->speed, 1.0f, 1e-4f);
    // The position serves as the distance moved because the player starts at x = z = 0. In 65
    // frames it covers about 1.95, or 1.4 on each axis.
    Vec3 moved = position();
    EXPECT_GT(moved.x, 0.5f);  // right and forward at once
    EXPECT_GT(moved.z, 0.5f);
}

TEST_F(Movement, RunningGoesStraightAheadWhateverTheStick) {
    vtest::match().CanRun.canRun = true;
    Vec3 start = position();
    // Writing the flag directly skips the touch handling of the run button; StaminaTest covers
    // that path.
    vtest::match().RunButton.isPressed = true;
    // The stick is held hard right, but the run button wins and the character goes forward (+z).
    holdJoystick({1, 0});
    h.step(60);
    Vec3 d = position() - start;
    EXPECT_NEAR(d.z, 5.5f, 0.2f);
    EXPECT_NEAR(d.x, 0.0f, 0.2f);  // only the frame before running began went sideways
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
    EXPECT_NEAR(world.rig.animator->speed, 1.18f, 1e-4f);
    // The expected scale is 0.94 + 0.001 = 0.941, and the tolerance is tight enough to tell it
    // from a plain 0.94.
    EXPECT_NEAR(world.rig.hud.runButton->transform().localScale().x, 0.94f + 0.06f / 60.0f, 1e-4f);
}

TEST_F(Movement, PausedTheCharacterNeitherWalksNorTurnsButARunGoesOn) {
    holdJoystick({0, 1});
    h.step(5);
    vtest::match().GameMenu.isPaused = true;
    Vec3 a = position();
    h.step(30);
    EXPECT_NEAR(glm::length(position() - a), 0.0f, 0.01f);
    vtest::match().CanRun.canRun = true;
    releaseJoystick();
    // Cleared by hand so that the run below starts with no walk in progress.
    vtest::match().CharacterMovement.isWalking = false;
    vtest::match().RunButton.isPressed = true;
    h.step(30);
    // Half a second at the running speed of 5.5 covers about 2.75, well over the limit.
    EXPECT_GT(glm::length(position() - a), 2.0f);
    EXPECT_NEAR(world.rig.animator->speed, 1.18f, 1e-4f);
}

TEST_F(Movement, FallingSpeedGrowsWithGravityThenResetsOnLanding) {
    world.rig.body->transform().setPosition({0, 20, 0});
    // A grounded body carries a downward speed of 2. Left in place it would give about -6.9 after
    // half a second instead of -4.9.
    movement().velocity = Vec3(0);
    h.step(30);  // half a second of free fall
    EXPECT_NEAR(movement().velocity.y, -9.81f * 0.5f, 0.2f);
    EXPECT_FALSE(movement().isGrounded);
    // A fall from 20 takes about two seconds in all, so three more are plenty to land.
    h.stepSeconds(3.0);
    EXPECT_TRUE(movement().isGrounded);
    EXPECT_FLOAT_EQ(movement().velocity.y, -2.0f);
    EXPECT_NEAR(position().y, 0.0f, 0.1f);
}

TEST_F(Movement, WalkingOffTheLedgeFallsToTheGround) {
    // The ledge ends at x = -30, one unit ahead. At 1.8 a second the edge is reached after about
    // 0.56 seconds, which leaves most of the 1.5 seconds below for the drop.
    world.rig.body->transform().setPosition({-31, 5.05f, 0});
    world.rig.body->transform().setRotation(angleAxis(90, {0, 1, 0}));  // facing +x, off the edge
    h.step(20);
    EXPECT_NEAR(position().y, 5.0f, 0.1f);
    holdJoystick({0, 1});
    h.stepSeconds(1.5);
    EXPECT_LT(position().y, 4.0f);
    h.stepSeconds(2.0);
    EXPECT_NEAR(position().y, 0.0f, 0.1f);
}

// The surface under the probe picks footstep clips, volume and running pitch.
struct SurfaceCase {
    // The y value puts the body just above the top of the slab at that x: 0.1 over the flat
    // ground, 5.1 over the ledge, whose top is at 5.
    float x, y;
    int groundNumber;
    float volume;
    float runPitch;
};
class Surfaces : public Movement, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(Surfaces, ProbeAndFootstepsFollowTheGround) {
    auto c = GetParam();
    world.rig.body->transform().setPosition({c.x, c.y, 0});
    h.step(10);
    EXPECT_EQ(vtest::match().GroundDetection.groundNumber, c.groundNumber);
    // Called directly, so clip and volume can be checked without walking up to a footfall.
    movement().footstepsAudio();
    auto* source = movement().audioSorurce;
    EXPECT_NEAR(source->volume(), c.volume, 1e-4f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NE(source->clip, nullptr);
    vtest::match().CanRun.canRun = true;
    vtest::match().RunButton.isPressed = true;
    h.step();
    EXPECT_NEAR(source->pitch(), c.runPitch, 1e-4f);
    vtest::match().RunButton.isPressed = false;
    h.step();
    EXPECT_NEAR(source->pitch(), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Ground, Surfaces,
                         ::testing::Values(SurfaceCase{0, 0.1f, 0, 1.0f, 1.2f}, SurfaceCase{15, 0.1f, 2, 1.0f, 1.2f},
                                           SurfaceCase{-35, 5.1f, 1, 0.8f, 1.2f}));

TEST_F(Movement, UntaggedGroundAndLongDropsKeepTheLastSurface) {
    world.rig.body->transform().setPosition({15, 0.1f, 0});
    h.step(5);
    // Grass has number 0, so starting from 2 shows that neither an untagged slab nor a probe that
    // finds nothing puts the number back.
    ASSERT_EQ(vtest::match().GroundDetection.groundNumber, 2);
    world.rig.body->transform().setPosition({25, 0.1f, 0});  // plain slab: no tag
    h.step(5);
    EXPECT_EQ(vtest::match().GroundDetection.groundNumber, 2);
    world.rig.body->transform().setPosition({0, 8, 0});  // grass far below the probe
    h.step(2);
    EXPECT_EQ(vtest::match().GroundDetection.groundNumber, 2);
}

TEST_F(Movement, WalkingPlaysFootstepsAtEachFootfall) {
    vtest::match().GroundDetection.groundNumber = 0;
    holdJoystick({0, 1});
    int starts = 0;
    // The huge value stands for "not playing", so the next frame with sound counts as a start.
    float lastTime = 1e9f;
    for (int i = 0; i < 180; ++i) {
        h.step();
        auto* s = movement().audioSorurce;
        // A playback time lower than in the frame before means the clip began again, even if it
        // never stopped in between.
        if (s->isPlaying() && s->time() < lastTime) ++starts;
        lastTime = s->isPlaying() ? s->time() : 1e9f;
    }
    // A one-second walk cycle with two footfalls: about six steps in three seconds.
    EXPECT_GE(starts, 5);
    EXPECT_LE(starts, 7);
}

TEST_F(Movement, WithoutControlTheStickDoesNothing) {
    vtest::match().CharacterMovement.canMove = false;
    holdJoystick({0, 1});
    Vec3 a = position();
    h.step(60);
    EXPECT_NEAR(glm::length(position() - a), 0.0f, 0.01f);
    EXPECT_FALSE(world.rig.hud.runButton->object().activeSelf());
}

}  // namespace
