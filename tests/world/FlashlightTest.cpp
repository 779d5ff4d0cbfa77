/*
 * Checks the flashlight's battery level, its spare batteries, the reload, the pickup and the sway.
 * Most tests choose difficulty and input mode in the menu state, load the scene so that the
 * flashlight starts from them, then set a level or place a battery and run frames. The level
 * drains by 0.18 a second while the light is on, and the buttons and counter are read after a
 * frame has refreshed them. Actions are tried through buttons, pad taps and direct calls, because
 * each route has its own conditions.
 */
#include "engine/input/Input.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/Flashlight.hpp"
#include "world/WorldFixture.hpp"

using namespace engine;

namespace {

struct FlashlightTest : vtest::WorldTest {
    game::Flashlight& f() { return *flashlight.flashlight; }
    std::string counter() const { return flashlight.flashlight->batteriesValue->text; }
    bool shown(Button* b) const { return b->object().activeSelf(); }
    // Drains the level to `level` (or just under it) by setting it there directly.
    void levelAt(float level) {
        // The step that follows also drains one frame while the light is on, so a level set to 5.0
        // is read as slightly less.
        f()._battery = level;
        h.step();
    }
};

TEST_F(FlashlightTest, HardDifficultyCountsTwoSparesAndShowsThePickupsOthersAreUnlimitedAndHidden) {
    struct Case {
        int difficulty;
        const char* counter;
        bool shown;
    };
    for (Case c : {Case{2, "2/8", true}, Case{1, "99999/8", false}, Case{0, "99999/8", false}}) {
        vtest::menu().MainMenu.currentDifficulty = c.difficulty;
        h.load(3);
        h.step();
        EXPECT_EQ(counter(), c.counter) << c.difficulty;
        EXPECT_EQ(flashlight.pickups->activeSelf(), c.shown) << c.difficulty;
        EXPECT_EQ(flashlight.counter->activeSelf(), c.shown) << c.difficulty;
        // Two frames of drain are expected although only one step is made here: loading the scene
        // runs a frame of its own.
        EXPECT_FLOAT_EQ(f()._battery, content::kFreshBattery - 0.18f * 2 * vtest::EngineHarness::kFrame);
    }
}

TEST_F(FlashlightTest, TheLevelDrainsToThreeWhileOnAndHoldsWhileOff) {
    const float start = f()._battery;
    h.stepSeconds(10);
    const float afterTen = f()._battery;
    // Ten seconds at 0.18 a second take 1.8 off the level.
    EXPECT_NEAR(start - afterTen, 1.8f, 0.01f);
    // The light takes the level at the start of each frame, before that frame's drain.
    EXPECT_NEAR(rig.flashlight->intensity, afterTen + 0.18f * vtest::EngineHarness::kFrame, 1e-5f);

    flashlight.lightOff->click();
    h.stepSeconds(20);
    EXPECT_FLOAT_EQ(f()._battery, afterTen);
    EXPECT_TRUE(shown(flashlight.lightOn));
    EXPECT_FALSE(shown(flashlight.lightOff));

    flashlight.lightOn->click();
    h.stepSeconds(1);
    EXPECT_LT(f()._battery, afterTen);
    h.stepSeconds(60);
    // Unchecked, another 60 seconds would take 10.8. The drain stops once the level is at 3 or
    // below, so the last frame can undershoot by at most one frame's share, 0.18 times kFrame.
    EXPECT_LE(f()._battery, 3.0f);
    EXPECT_GT(f()._battery, 3.0f - 0.18f * vtest::EngineHarness::kFrame - 1e-5f);
}

TEST_F(FlashlightTest, ThePickupIsOfferedBelowNineSparesAndTheCounterCanReadNineOfEight) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    h.load(3);
    struct Case {
        int spares;
        bool offered;
        const char* afterPickup;
    };
    // Eight spares still allow a pickup, which makes nine and the text "9/8"; at nine the offer
    // ends. The text of the middle case is not compared, as nothing is picked up there.
    for (Case c : {Case{8, true, "9/8"}, Case{9, false, "9/8"}, Case{2, true, "3/8"}}) {
        f().batteries = c.spares;
        placeBattery(1.5f);
        EXPECT_EQ(shown(flashlight.pickup), c.offered) << c.spares;
        EXPECT_EQ(f().isAimmingBat, c.offered) << c.spares;
        if (c.offered) {
            flashlight.pickup->click();
            h.step();
            EXPECT_EQ(counter(), c.afterPickup) << c.spares;
            // The placed battery has been taken, so the next case needs a freshly loaded scene.
            h.load(3);
        }
    }
}

TEST_F(FlashlightTest, TheAimReachesTwoAndAHalfUnitsAndThePickupTwoPointEight) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    struct Case {
        float distance;
        bool offered, taken;
    };
    for (Case c : {Case{2.4f, true, true}, Case{2.6f, false, true}, Case{2.9f, false, false}}) {
        h.load(3);
        placeBattery(c.distance);
        EXPECT_EQ(shown(flashlight.pickup), c.offered) << c.distance;
        // Called directly, without the button, to test the pickup's own reach. At 2.6 the aim
        // (2.5) offers nothing, yet the call still takes the battery because 2.6 is under 2.8.
        f().pickupBattery();
        h.step();
        EXPECT_EQ(f().batteries, c.taken ? 3 : 2) << c.distance;
    }
}

TEST_F(FlashlightTest, TwoPickupsInOneFrameCountOneBattery) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    h.load(3);
    placeBattery(1.0f);
    f().pickupBattery();
    f().pickupBattery();
    // Both calls fall before this frame, so the second meets a battery already claimed; the count
    // goes from 2 to 3, not 4.
    h.step();
    EXPECT_EQ(f().batteries, 3);
    EXPECT_TRUE(flashlight.pickups->transform().children().empty());
}

TEST_F(FlashlightTest, NoSpareNoReload) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    vtest::menu().MainMenu.isUsingGamepad = true;
    h.load(3);
    f().batteries = 0;
    levelAt(4.0f);
    EXPECT_FALSE(shown(flashlight.reload));
    EXPECT_FALSE(f().canReload);
    tapPad(PadButton::West);
    EXPECT_FALSE(f().isReloading);
    // A reload would have refilled the level; that it is still under 4 shows the tap spent nothing
    // and restored nothing.
    EXPECT_LT(f()._battery, 4.0f);
    // The button is hidden at this point, but its handler is clicked anyway, so the refusal must
    // come from the reload itself.
    flashlight.reload->click();
    h.step();
    EXPECT_FALSE(f().isReloading);
}

TEST_F(FlashlightTest, AReloadIsDarkForOnePointEightSecondsThenShowsBothSwitches) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    h.load(3);
    levelAt(6.0f);
    EXPECT_FALSE(shown(flashlight.reload));  // above 5: not offered yet
    levelAt(5.0f);
    ASSERT_TRUE(shown(flashlight.reload));
    flashlight.reload->click();
    h.step();
    EXPECT_TRUE(f().isReloading);
    EXPECT_EQ(f().batteries, 1);
    EXPECT_FALSE(shown(flashlight.lightOn));
    EXPECT_FALSE(shown(flashlight.lightOff));
    EXPECT_EQ(rig.flashlight->intensity, 0.0f);
    // The reload darkens the light through its intensity and leaves the component switched on.
    EXPECT_TRUE(rig.flashlight->enabled());

    // Offered again at once, but pressing it during the reload does nothing.
    EXPECT_TRUE(shown(flashlight.reload));
    flashlight.reload->click();
    // One frame plus 1.6 seconds stays inside the 1.8 second reload; the further 0.25 below brings
    // it to about 1.87 and past the end. A second reload would have left no spares instead of one.
    h.stepSeconds(1.6);
    EXPECT_EQ(f().batteries, 1);
    EXPECT_EQ(rig.flashlight->intensity, 0.0f);

    h.stepSeconds(0.25);
    EXPECT_FALSE(f().isReloading);
    EXPECT_GT(f()._battery, 9.9f);
    EXPECT_TRUE(shown(flashlight.lightOn));
    EXPECT_TRUE(shown(flashlight.lightOff));
    EXPECT_FALSE(shown(flashlight.reload));
}

TEST_F(FlashlightTest, UnlimitedSparesOfferAReloadEveryTimeTheLevelReachesFive) {
    for (int round = 0; round < 3; ++round) {
        levelAt(5.0f);
        ASSERT_TRUE(shown(flashlight.reload)) << round;
        flashlight.reload->click();
        // Two seconds outlast the 1.8 second reload, so each round ends with a refilled level and
        // the button gone before the next one starts.
        h.stepSeconds(2);
        EXPECT_FALSE(shown(flashlight.reload)) << round;
    }
}

TEST_F(FlashlightTest, GamepadButtonsReloadTakeAndSwitch) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    vtest::menu().MainMenu.isUsingGamepad = true;
    h.load(3);
    tapPad(PadButton::North);
    EXPECT_FALSE(rig.flashlight->enabled());
    tapPad(PadButton::North);
    EXPECT_TRUE(rig.flashlight->enabled());

    placeBattery(1.5f);
    tapPad(PadButton::South);
    EXPECT_EQ(f().batteries, 3);

    levelAt(4.5f);
    // The spare just picked up raised the count from 2 to 3, and this reload spends one, back to
    // 2.
    tapPad(PadButton::West);
    EXPECT_TRUE(f().isReloading);
    EXPECT_EQ(f().batteries, 2);
}

TEST_F(FlashlightTest, PausedNothingDrainsOrSwaysAndThePadIsIgnoredButTheAimRuns) {
    vtest::menu().MainMenu.currentDifficulty = 2;
    vtest::menu().MainMenu.isUsingGamepad = true;
    h.load(3);
    vtest::match().GameMenu.isPaused = true;
    // A steady look would sway the flashlight if the pause did not hold it. The same input is
    // still set when the pause ends, which is what moves it in the last three frames.
    vtest::match().CharacterCamera.lookInput = {4, 4};
    const float level = f()._battery;
    const Vec3 rest = f().transform().localPosition();
    h.stepSeconds(2);
    EXPECT_EQ(f()._battery, level);
    EXPECT_EQ(f().transform().localPosition(), rest);

    tapPad(PadButton::North);
    EXPECT_TRUE(rig.flashlight->enabled());
    placeBattery(1.5f);
    EXPECT_TRUE(shown(flashlight.pickup));
    // The battery is in reach and offered, so only the pause can keep this tap from taking it.
    tapPad(PadButton::South);
    EXPECT_EQ(f().batteries, 2);
    // The operations themselves do not ask about the pause.
    flashlight.pickup->click();
    h.step();
    EXPECT_EQ(f().batteries, 3);

    vtest::match().GameMenu.isPaused = false;
    h.step(3);
    EXPECT_NE(f().transform().localPosition(), rest);
}

TEST_F(FlashlightTest, TheSwayFollowsTheLookWithinItsLimit) {
    f().amount = 0.5f;
    f().maxAmount = 0.5f;
    // The offset is the look times amount, clamped to maxAmount: x is 10 * 0.5 = 5, cut to 0.5,
    // while y is -0.4 * 0.5 = -0.2 and stays inside the limit. The three seconds let the eased
    // movement settle.
    vtest::match().CharacterCamera.lookInput = {10, -0.4f};
    h.stepSeconds(3);
    const Vec3 p = f().transform().localPosition() - f().initialPosition;
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, -0.2f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

}  // namespace
