// Pages: the counter in each language, picking up by aim, waking the Vantor, the background sounds,
// the developer keys, the pause, and the win by eight seconds of running.
#include <gtest/gtest.h>

#include "engine/core/Keys.hpp"
#include "content/Scenes.hpp"
#include "match/GameMenu.hpp"
#include "match/MatchFixture.hpp"
#include "match/PagesSystem.hpp"
#include "player/CharacterMovement.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

using vtest::MatchTest;

struct CounterCase {
    int language;
    const char* text;
};

class FreshCounter : public MatchTest, public ::testing::WithParamInterface<CounterCase> {
protected:
    // The language goes in before the base SetUp, because that call loads the forest and the test
    // then checks the counter without running another frame.
    void SetUp() override {
        vtest::menu().LanguageManager.currentLanguage = GetParam().language;
        MatchTest::SetUp();
    }
};

TEST_P(FreshCounter, AFreshMatchCountsNoPagesInThePlayersLanguage) {
    EXPECT_EQ(world.pages.counter->text, GetParam().text);
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 0);
    EXPECT_FALSE(world.pages.finish.panel->activeSelf());
}

// Language 3 is none of the game's: the scene's own text stays.
INSTANTIATE_TEST_SUITE_P(Languages, FreshCounter,
                         ::testing::Values(CounterCase{0, "PAGES: 0/6"}, CounterCase{1, "PÁGINAS: 0/6"},
                                           CounterCase{2, "PÁGINAS: 0/6"}, CounterCase{3, "PAGES: 0/6"}));

TEST_F(MatchTest, AimingShowsThePickupButtonAndTappingItTakesThePage) {
    world.player.body->transform().setRotation(engine::angleAxis(90, {0, 1, 0}));
    h.step();
    EXPECT_FALSE(world.pages.pickupButton->activeSelf());  // looking along the row: no page within reach
    // The draw may have sent page 01 behind; face whichever spot it took.
    for (int n = 1; n <= 3; ++n) {
        faceFirstSpot(n);
        // Pages 1 and 3 have a spot on either side of the row, at z 1.5 and -1.5, so a half turn
        // on the same place finds a page that isn't ahead. Page 2 has only the spot ahead.
        if (!world.pages.system->isAimingPage()) {
            world.player.body->transform().setRotation(engine::angleAxis(180, {0, 1, 0}));
            h.step();
        }
        ASSERT_TRUE(world.pages.system->isAimingPage()) << "page " << n;
        EXPECT_TRUE(world.pages.pickupButton->activeSelf());
        tap(*world.pages.pickupButton->getComponent<Button>());
        EXPECT_EQ(vtest::match().PagesSystem.pagesCount, n);
        // A taken page leaves the scene and the aim with it: the button is hidden again by the end
        // of the tap's second frame.
        EXPECT_EQ(h.engine.scenes().activeScene().find("Page 0" + std::to_string(n)), nullptr);
        EXPECT_FALSE(world.pages.pickupButton->activeSelf());
    }
    EXPECT_EQ(world.pages.counter->text, "PAGES: 3/6");
    EXPECT_TRUE(world.pages.system->pageAudio->isPlaying());
}

// No frame runs between the two calls, so the second one comes before the aim can be taken afresh;
// the count must stop at 1 all the same.
TEST_F(MatchTest, APageCountsOnceEvenWhenTakenTwiceInOneFrame) {
    faceFirstSpot(2);  // page 02 never moves
    ASSERT_TRUE(world.pages.system->isAimingPage());
    world.pages.system->pickupPageButton();
    world.pages.system->pickupPageButton();
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 1);
    EXPECT_EQ(world.pages.counter->text, "PAGES: 1/6");
}

TEST_F(MatchTest, AMissedPickupChangesNothing) {
    world.player.body->transform().setRotation(engine::angleAxis(90, {0, 1, 0}));
    h.step();
    world.pages.system->pickupPageButton();
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 0);
    EXPECT_FALSE(world.pages.system->pageAudio->isPlaying());
}

// Three frames without a page leave the flag down, so it is the pickup that raises it later.
// Clearing it before each of five frames shows that it is written again every frame, not just once
// at the pickup.
TEST_F(MatchTest, TheFirstPageWakesTheVantorForGood) {
    h.step(3);
    EXPECT_FALSE(vtest::match().VantorAI.canTeleport);
    faceFirstSpot(2);
    world.pages.system->pickupPageButton();
    for (int i = 0; i < 5; ++i) {
        vtest::match().VantorAI.canTeleport = false;  // whatever else clears it, the next frame sets it again
        h.step();
        EXPECT_TRUE(vtest::match().VantorAI.canTeleport);
    }
}

TEST_F(MatchTest, TheBackgroundSoundsRiseWithThePagesAndHoldWhileEffectsAreOff) {
    auto* boom1 = world.pages.boom01;
    auto* boom2 = world.pages.boom02;
    h.stepSeconds(1);
    EXPECT_EQ(boom1->volume(), 0.0f);
    vtest::match().PagesSystem.pagesCount = 1;
    h.step(60);
    EXPECT_NEAR(boom1->volume(), 0.04f, 0.002f);
    EXPECT_EQ(boom2->volume(), 0.0f);
    // With effects off the volume freezes instead of dropping or rising: another sixty frames at
    // the same rate would have made it 0.08.
    vtest::match().Dead.canStaticEffect = false;
    h.step(60);
    EXPECT_NEAR(boom1->volume(), 0.04f, 0.002f);
    vtest::match().Dead.canStaticEffect = true;
    vtest::match().PagesSystem.pagesCount = 3;
    // Half a second at that rate would take 0.28 off a volume of 0.04, so the first sound has to
    // stop at 0 and not go below. The second gains 0.02 in the same thirty frames.
    h.step(30);
    // From the third page the first sound falls by a net 0.56 a second while the second rises.
    EXPECT_NEAR(boom1->volume(), 0.0f, 1e-6f);
    EXPECT_NEAR(boom2->volume(), 0.02f, 0.002f);
}

TEST_F(MatchTest, WhilePausedThePadCannotPickUpTheButtonFollowsTheAimAndTheSoundsAreOff) {
    vtest::menu().MainMenu.isUsingGamepad = true;
    world.player.pause.menu->onPauseButton();
    h.stepSeconds(0.2);
    ASSERT_TRUE(vtest::match().GameMenu.isPaused);
    EXPECT_FALSE(world.pages.boom01->enabled());
    EXPECT_FALSE(world.pages.boom02->enabled());
    // The aim keeps running during the pause, so the button appears, yet the pad press that
    // follows takes nothing.
    faceFirstSpot(2);
    EXPECT_TRUE(world.pages.pickupButton->activeSelf());
    h.padButton(static_cast<int>(PadButton::South), true);  // the "use" button, game button 2
    h.step();
    // Let go before the pause ends, so that the press after it is a fresh one and not this one
    // still held down.
    h.padButton(static_cast<int>(PadButton::South), false);
    h.step();
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 0);

    world.player.pause.menu->continueButton();
    h.stepSeconds(0.2);
    EXPECT_TRUE(world.pages.boom01->enabled());
    EXPECT_TRUE(world.pages.boom01->isPlaying());
    h.padButton(static_cast<int>(PadButton::South), true);
    h.step();
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 1);
}

// F1 adds one to the count and F2 takes one away, with no stop at 6 or at 0: seven presses give 7,
// and nine back give -2.
TEST_F(MatchTest, DeveloperKeysMoveTheCountButNotTheText) {
    h.step();
    auto press = [&](Key k, int times) {
        for (int i = 0; i < times; ++i) {
            h.key(static_cast<int>(k), true);
            h.step();
            h.key(static_cast<int>(k), false);
            h.step();
        }
    };
    press(Key::F1, 7);
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 7);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "7");
    // Past six the win never comes, however long the run.
    world.player.movement->setEnabled(false);
    // With 7 pages counted, running adds nothing to timeToWin: the win needs exactly six, not at
    // least six.
    for (int i = 0; i < 600; ++i) {
        vtest::match().CharacterMovement.isRunning = true;
        h.step();
    }
    EXPECT_FALSE(world.pages.system->hasFinished());
    EXPECT_EQ(world.pages.system->timeToWin, 0.0f);
    press(Key::F2, 9);
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, -2);
    EXPECT_EQ(log.back(), "-2");
    EXPECT_EQ(world.pages.counter->text, "PAGES: 0/6");
}

// Running patterns over six held pages, in frames of 1/64 s (exact in floating point): a pattern
// is a list of (frames running, frames standing) pairs.
struct RunCase {
    const char* name;
    // Only the first number of a pair counts towards the win: {100, 50} adds 100 frames, and the
    // 50 after them neither add nor take away.
    std::vector<std::pair<int, int>> pattern;
    bool wins;
};

class WinByRunning : public MatchTest, public ::testing::WithParamInterface<RunCase> {};

// Eight seconds are 8 x 64 = 512 running frames, so the test can name the exact frame in which the
// win has to come.
TEST_P(WinByRunning, EightSecondsOfRunningInAllWinInTheFrameTheyAreReached) {
    constexpr float dt = 1.0f / 64.0f;
    // The test plays the movement's part: it alone writes the running flag here.
    world.player.movement->setEnabled(false);
    vtest::match().PagesSystem.pagesCount = 6;
    h.step(1, dt);
    EXPECT_TRUE(world.pages.notice->enabled());
    int runFrames = 0;
    for (auto [run, stand] : GetParam().pattern) {
        for (int i = 0; i < run; ++i) {
            // Checked before each running frame, so a win even one frame early fails here; in a
            // winning pattern the last check comes after 511 frames.
            EXPECT_FALSE(world.pages.system->hasFinished()) << "after " << runFrames << " frames of running";
            vtest::match().CharacterMovement.isRunning = true;
            h.step(1, dt);
            ++runFrames;
        }
        for (int i = 0; i < stand; ++i) {
            vtest::match().CharacterMovement.isRunning = false;
            h.step(1, dt);
        }
    }
    EXPECT_EQ(world.pages.system->hasFinished(), GetParam().wins);
    if (!GetParam().wins) return;
    // Both winning patterns end with no standing frames, so these checks see the very frame of the
    // win.
    EXPECT_FLOAT_EQ(world.pages.system->timeToWin, 8.0f);
    EXPECT_TRUE(world.pages.finish.panel->activeSelf());
    EXPECT_TRUE(world.pages.finish.animator->getBool("Finish"));
    EXPECT_FALSE(world.player.hud.canvas->activeSelf());
    EXPECT_FALSE(world.pages.hud->activeSelf());
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    EXPECT_FALSE(vtest::match().CharacterCamera.canMove);
    EXPECT_EQ(world.pages.system->runningSequences(), 1u);  // one win, however many frames follow
    // The two steps bracket a wait of about two seconds: still in the forest after 1.9, on the win
    // screen by 2.01.
    h.stepSeconds(1.9, dt);
    EXPECT_EQ(activeIndex(), content::kForest);
    h.stepSeconds(0.11, dt);
    EXPECT_EQ(activeIndex(), content::kWinScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, WinByRunning,
    ::testing::Values(RunCase{"OneLongRun", {{512, 0}}, true},
                      RunCase{"ShortRunsAddUp", {{100, 50}, {100, 200}, {200, 10}, {112, 0}}, true},
                      RunCase{"OneFrameShort", {{300, 300}, {211, 600}}, false},
                      RunCase{"StandingOnly", {{0, 900}}, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
