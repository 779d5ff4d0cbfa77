/*
 * Checks how the run button and the stamina bar limit running. A run drains 0.075 a second and
 * rest refills 0.12 a second; an empty bar locks running until it is back at 0.4. Tests touch the
 * real button, or set the stamina and the match flags directly to begin near the point of
 * interest, then step and compare with those rates.
 */
#include "player/CanRun.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct Stamina : vtest::PlayerTest {
    game::CanRun& stamina() { return *world.rig.stamina; }
    void SetUp() override {
        PlayerTest::SetUp();
        h.step(5);
        giveControl();
        h.step();  // the run button shows once the player has control
    }
    // Holds a finger on the run button.
    void pressRun(long long finger = 9) {
        // Aims at the button's current centre, so the button must already be shown, which the last
        // step of SetUp sees to.
        Vec2 c = world.rig.hud.runButton->object().getComponent<RectTransform>()->screenCenter();
        h.touchDown(finger, c.x, c.y);
        h.step();
    }
    void releaseRun(long long finger = 9) {
        h.touchUp(finger, 0, 0);
        h.step();
    }
};

TEST_F(Stamina, AFullBarRunsAbout13SecondsThenLocksUntil04) {
    pressRun();
    ASSERT_TRUE(vtest::match().RunButton.isPressed);
    ASSERT_TRUE(vtest::match().CharacterMovement.isRunning);
    // Game time, not wall time. The loops also stop at a time limit, so a lock that never comes or
    // never ends fails the test instead of hanging it.
    double start = h.engine.time().time;
    while (vtest::match().CanRun.canRun && h.engine.time().time - start < 20) h.step();
    // 1 / 0.075 is about 13.3 seconds.
    EXPECT_NEAR(h.engine.time().time - start, 1.0 / 0.075, 0.1);
    // At 0 the run stops and the press is released, though the finger is still down.
    h.step();
    EXPECT_FALSE(vtest::match().RunButton.isPressed);
    EXPECT_FALSE(vtest::match().CharacterMovement.isRunning);
    double locked = h.engine.time().time;
    while (!vtest::match().CanRun.canRun && h.engine.time().time - locked < 10) h.step();
    // 0.4 / 0.12 is about 3.3 seconds.
    EXPECT_NEAR(h.engine.time().time - locked, 0.4 / 0.12, 0.1);
    // A new press is needed: the old finger does not run again.
    h.step(10);
    EXPECT_FALSE(vtest::match().CharacterMovement.isRunning);
    releaseRun();
    pressRun(10);
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
}

TEST_F(Stamina, ReleasingAtLowStaminaAndPressingAgainRunsAgain) {
    // Below the 0.4 that ends a lock, yet running is allowed: that level counts only after the bar
    // has run empty.
    stamina().runValue = 0.2f;
    vtest::match().CanRun.canRun = true;
    pressRun();
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
    releaseRun();
    pressRun(11);
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
}

TEST_F(Stamina, APressWhileWalkingIsIgnoredAndNotRemembered) {
    holdJoystick({0, 1}, 1);
    h.step();
    pressRun(2);
    EXPECT_FALSE(vtest::match().RunButton.isPressed);
    releaseJoystick(1);
    // Finger 2 is still on the button here, but its press was refused while walking and does not
    // take effect later.
    h.step(5);
    EXPECT_FALSE(vtest::match().CharacterMovement.isRunning);
}

TEST_F(Stamina, PausedItDoesNotRefillButAContinuingRunDrains) {
    stamina().runValue = 0.5f;
    vtest::match().CanRun.canRun = true;
    vtest::match().GameMenu.isPaused = true;
    h.step(60);
    // An unpaused second would have added 0.12.
    EXPECT_NEAR(stamina().runValue, 0.5f, 1e-5f);
    vtest::match().RunButton.isPressed = true;
    h.step(60);
    EXPECT_NEAR(stamina().runValue, 0.5f - 0.075f, 0.005f);
}

TEST_F(Stamina, RefillStopsJustPastFullAndTheBarHides) {
    stamina().runValue = 0.999f;
    // Shown by hand, so that its hiding can be observed.
    world.rig.hud.staminaSlider->object().setActive(true);
    h.step(120);
    EXPECT_GT(stamina().runValue, 1.0f);
    // The last refill step may overshoot by at most one frame's worth, 0.002. From 0.999 the first
    // step gives 1.001 and the refill ends there.
    EXPECT_LE(stamina().runValue, 1.0f + 0.12f / 60.0f + 1e-5f);
    EXPECT_FALSE(world.rig.hud.staminaSlider->object().activeSelf());
}

TEST_F(Stamina, TheGamepadRunResumesByItselfAfterALock) {
    vtest::menu().MainMenu.isUsingGamepad = true;
    stamina().runValue = 0.05f;
    vtest::match().CanRun.canRun = true;
    h.padButton(static_cast<int>(PadButton::RightShoulder), true);
    h.step();
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
    // 0.05 lasts about 0.67 seconds, so the bar is empty and locked by now.
    h.stepSeconds(1.0);
    EXPECT_FALSE(vtest::match().CharacterMovement.isRunning);
    // The lock ends about 4 seconds after the start, within the 4.5 stepped in all. The shoulder
    // button was held throughout, and unlike a finger on the screen it needs no new press.
    h.stepSeconds(3.5);
    EXPECT_TRUE(vtest::match().CharacterMovement.isRunning);
}

}  // namespace
