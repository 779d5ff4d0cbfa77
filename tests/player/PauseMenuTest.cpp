/*
 * Checks how a match is paused and continued, by button, gamepad, keyboard or going to the
 * background, and what the menu does with the sensitivity setting. The fixture's SetUp is empty,
 * so each test first prepares the settings it needs and then calls start(), which loads the match.
 * Pausing and continuing take effect a tenth of a second after the request, so tests step past
 * that delay before they read isPaused. The fear value gates the button, gamepad and keys, but not
 * the background event.
 */
#include <utility>

#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/core/Keys.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "match/GameMenu.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct PauseMenuTest : vtest::PlayerTest {
    // The rig is filled while the match scene is built, so this may be called only after start().
    game::GameMenu& menu() { return *world.rig.pause.menu; }
    void SetUp() override {}  // cases prepare the store before the match starts
    void start() { PlayerTest::SetUp(); }
};

TEST_F(PauseMenuTest, FirstMatchOnADeviceStartsAt12AndDropsTheDrawDistanceKey) {
    h.engine.settings().setInt("drawDistance", 40);
    vtest::match().GameMenu.sensitivityValue = 0;
    start();
    EXPECT_EQ(vtest::match().GameMenu.sensitivityValue, 12);
    EXPECT_FLOAT_EQ(menu().sensitivitySlider->value(), 12.0f);
    EXPECT_EQ(menu().sensitivityLabel->text, "12");
    EXPECT_FALSE(h.engine.settings().hasKey("drawDistance"));
    // Compared with the slider rather than a number, so the test holds whatever draw distance the
    // match starts with.
    EXPECT_EQ(vtest::match().GameMenu.drawDistanceValue, static_cast<int>(menu().drawDistanceSlider->value()));
}

TEST_F(PauseMenuTest, AStoredSensitivityWinsAndOnlyContinueStoresIt) {
    h.engine.settings().setInt("sensitivity", 20);
    start();
    h.step();
    // start() writes 12 into the match state, so 20 can only have come from the store.
    EXPECT_EQ(vtest::match().GameMenu.sensitivityValue, 20);
    menu().sensitivitySlider->setValue(7);
    h.step();
    EXPECT_EQ(vtest::match().GameMenu.sensitivityValue, 7);
    EXPECT_EQ(menu().sensitivityLabel->text, "7");
    EXPECT_EQ(h.engine.settings().getInt("sensitivity"), 20);  // not yet: only continue stores it
    menu().continueButton();
    // Read without a step in between: continueButton stores the value at once, although the pause
    // itself ends later.
    EXPECT_EQ(h.engine.settings().getInt("sensitivity"), 7);
}

TEST_F(PauseMenuTest, PauseAndContinueTakeATenthOfASecondAndFreezeTheBody) {
    start();
    menu().onPauseButton();
    // Five frames are about 0.083 seconds, just short of the delay.
    h.step(5);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused);
    h.stepSeconds(0.1);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
    EXPECT_TRUE(world.rig.pause.panel->activeSelf());
    EXPECT_EQ(world.rig.animator->speed, 0.0f);
    menu().continueButton();
    h.stepSeconds(0.12);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused);
    EXPECT_FALSE(world.rig.pause.panel->activeSelf());
    EXPECT_EQ(world.rig.animator->speed, 1.0f);
}

TEST_F(PauseMenuTest, FearHidesThePauseButtonAndBlocksTheGamepadPause) {
    start();
    vtest::menu().MainMenu.isUsingGamepad = true;
    // The value stays where it is put because the fixture turns the recovery of fear off. The
    // limit is inclusive: 0.2 blocks the pause, 0.19 below does not.
    vtest::match().VantorAI.fear = 0.2f;
    h.step();
    EXPECT_FALSE(world.rig.pause.pauseButton->activeSelf());
    h.padButton(static_cast<int>(PadButton::Start), true);
    h.step();
    // The button has to come up here, so that the second press further down is a new one.
    h.padButton(static_cast<int>(PadButton::Start), false);
    // Three times the normal delay, so a pause that was merely pending would show.
    h.stepSeconds(0.3);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused);
    vtest::match().VantorAI.fear = 0.19f;
    h.step();
    EXPECT_TRUE(world.rig.pause.pauseButton->activeSelf());
    h.padButton(static_cast<int>(PadButton::Start), true);
    h.step();
    h.stepSeconds(0.2);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
}

TEST_F(PauseMenuTest, GoingToTheBackgroundPausesTheMatchEvenInAScare) {
    start();
    // Well above the 0.2 that blocks the pause button and the gamepad.
    vtest::match().VantorAI.fear = 0.5f;
    h.event({PlatformEvent::Type::Background});
    h.stepSeconds(0.2);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
    h.event({PlatformEvent::Type::Foreground});
    h.stepSeconds(0.2);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);  // the player continues when ready
}

TEST_F(PauseMenuTest, TheGamepadPauseNeedsGamepadMode) {
    start();
    vtest::menu().MainMenu.isUsingGamepad = false;
    h.padButton(static_cast<int>(PadButton::Start), true);
    h.step();
    h.stepSeconds(0.3);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused);
}

TEST_F(PauseMenuTest, EscapeAndPPauseAndContinueLikeTheButtonsButNotInAScare) {
    start();
    vtest::menu().MainMenu.isUsingGamepad = false;  // a keyboard needs no gamepad mode
    // One full key stroke: down for a frame, then up, then 0.15 seconds to outlast the delay of a
    // pause or a continue.
    auto press = [&](Key k) {
        h.key(static_cast<int>(k), true);
        h.step();
        h.key(static_cast<int>(k), false);
        h.stepSeconds(0.15);
    };
    // Either key both ways, and one after the other.
    for (auto [pauseKey, continueKey] : {std::pair{Key::Escape, Key::Escape}, std::pair{Key::P, Key::P},
                                         std::pair{Key::Escape, Key::P}}) {
        SCOPED_TRACE(static_cast<int>(pauseKey));
        press(pauseKey);
        EXPECT_TRUE(vtest::match().GameMenu.isPaused);
        EXPECT_TRUE(world.rig.pause.panel->activeSelf());
        EXPECT_EQ(world.rig.animator->speed, 0.0f);
        press(continueKey);
        EXPECT_FALSE(vtest::match().GameMenu.isPaused);
        EXPECT_FALSE(world.rig.pause.panel->activeSelf());
        EXPECT_EQ(world.rig.animator->speed, 1.0f);
    }
    // Held down, it pauses once: the menu does not flicker open and shut.
    h.key(static_cast<int>(Key::Escape), true);
    // Long enough for several toggles at a tenth of a second each, if a held key were to repeat.
    h.stepSeconds(0.5);
    h.key(static_cast<int>(Key::Escape), false);
    h.stepSeconds(0.15);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
    // Continues the match, so that the press made under fear starts from an unpaused state.
    press(Key::Escape);
    vtest::match().VantorAI.fear = 0.2f;
    h.step();
    press(Key::P);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused) << "no pause while the pause button is hidden";
}

TEST_F(PauseMenuTest, MainMenuLeavesAfterASecondWithThePauseFlagLeftAsItWas) {
    h.engine.settings().setInt("sensitivity", 15);
    start();
    menu().onPauseButton();
    h.stepSeconds(0.2);
    // Moved but never confirmed with continue, so the store must still hold 15 at the end.
    menu().sensitivitySlider->setValue(25);
    menu().mainMenuButton();
    // Stops just short of the one second delay; the next 0.1 crosses it. Scene 3 is the match and
    // scene 0 the menu in the fixture's table.
    h.stepSeconds(0.95);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 3);
    h.stepSeconds(0.1);
    EXPECT_EQ(h.engine.scenes().activeScene().buildIndex(), 0);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
    EXPECT_EQ(h.engine.settings().getInt("sensitivity"), 15);
}

}  // namespace

namespace {

// The advertisement that closes itself over the match: a tap on the pause button in the next frame's
// events was meant for its close button, drawn over the pause button's corner, and pauses nothing.
TEST_F(PauseMenuTest, ATapMeantForAClosingAdvertisementDoesNotPause) {
    start();
    auto& net = h.systems.adNetwork;
    net.initialize("1234567", true);
    net.setReady(true);
    net.show("interstitial", engine::AdIntent::Rewarded);
    // The advertisement is shown as a rewarded one, so its length plus a second bounds the wait.
    // No step may come between this and the tap, which has to fall in the very next frame.
    ASSERT_TRUE(h.stepUntil([&] { return !net.isShowing(); }, engine::AdPolicy{}.rewardedLength + 1));
    ASSERT_TRUE(h.tap("Pause Button"));
    h.stepSeconds(0.2);
    EXPECT_FALSE(vtest::match().GameMenu.isPaused) << "the tap fell through the advertisement";
    // The same tap a little later does pause, which proves the first was swallowed on purpose and
    // did not simply miss the button.
    ASSERT_TRUE(h.tap("Pause Button"));
    h.stepSeconds(0.2);
    EXPECT_TRUE(vtest::match().GameMenu.isPaused);
}

}  // namespace
