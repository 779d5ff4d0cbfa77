// Death and the revive offer: the moment of death, the offer 2.8 s later, which advertisements revive,
// the eight seconds of grace, the second death and the two ways out.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Scenes.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "match/Dead.hpp"
#include "match/GameMenu.hpp"
#include "match/MatchFixture.hpp"
#include "match/PagesSystem.hpp"
#include "match/ReviveMenu.hpp"
#include "player/CharacterMovement.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

engine::Sequence showNextFrame(engine::Component* body) {
    co_await engine::nextFrame();
    body->setEnabled(true);
}

struct DeathTest : vtest::MatchTest {
    game::ReviveMenu& revive() { return *world.death.revive; }
    game::Dead& dead() { return *world.death.dead; }
    /// Fills the meter and lets the offer open.
    void dieAndWaitForTheOffer() {
        vtest::match().VantorAI.fear = 1.0f;
        h.step();
        h.stepSeconds(game::Dead::reviveMenuDelay + 0.05);
        ASSERT_TRUE(vtest::match().Dead.reviveMenuEnabled);
    }
    /// An advertisement loads, the player taps REVIVE and watches it to the end.
    void watchToTheEnd() {
        net().setReady(true);
        h.step();
        ASSERT_TRUE(world.death.reviveButton->interactable());
        tap(*world.death.reviveButton);
        ASSERT_TRUE(net().isShowing());
        net().finishShow();
        h.step();  // the service reports at the start of the next frame
    }
};

TEST_F(DeathTest, AFullMeterKillsOnceAndHidesTheInterface) {
    vtest::match().VantorAI.fear = 0.99f;
    h.step(10);
    EXPECT_FALSE(vtest::match().Dead.isDead);
    vtest::match().CharacterMovement.isWalking = true;
    vtest::match().VantorAI.fear = 1.0f;
    h.step();
    EXPECT_TRUE(vtest::match().Dead.isDead);
    EXPECT_TRUE(vtest::match().Dead.vantorImageEnabled);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    EXPECT_FALSE(vtest::match().CharacterMovement.isWalking);
    EXPECT_FALSE(world.player.hud.canvas->activeSelf());
    EXPECT_FALSE(world.pages.hud->activeSelf());
    h.step();
    EXPECT_TRUE(world.death.vantorImage->activeSelf());
    // The meter may fall and fill again while dying: no second death, still one sequence.
    vtest::match().VantorAI.fear = 0.5f;
    h.step(10);
    vtest::match().VantorAI.fear = 1.0f;
    h.step(10);
    EXPECT_EQ(dead().runningSequences(), 1u);
    EXPECT_TRUE(dead().canRevive);
}

TEST_F(DeathTest, UntilAnAdvertisementIsReadyTheReviveButtonSaysOneIsLoading) {
    net().setReady(false);
    dieAndWaitForTheOffer();
    h.step();
    engine::SceneObject& loading = world.death.reviveLoadingCaption->object();
    engine::SceneObject* mark = nullptr;
    for (auto* child : world.death.reviveButton->object().transform().children())
        if (child->object().name() == "Loading Mark") mark = &child->object();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(loading.activeInHierarchy());
    EXPECT_TRUE(mark->activeInHierarchy());
    EXPECT_FALSE(world.death.reviveCaption->object().activeInHierarchy());
    EXPECT_FALSE(world.death.reviveButton->interactable());
    const Vec2 before = mark->getComponent<RectTransform>()->anchoredPosition;
    h.step(5);
    EXPECT_NE(mark->getComponent<RectTransform>()->anchoredPosition, before) << "the mark stands still";
    // Pressable, and saying so, the frame one is ready.
    net().setReady(true);
    h.step();
    EXPECT_FALSE(loading.activeInHierarchy());
    EXPECT_FALSE(mark->activeInHierarchy());
    EXPECT_TRUE(world.death.reviveCaption->object().activeInHierarchy());
    EXPECT_TRUE(world.death.reviveButton->interactable());
    tap(*world.death.reviveButton);
    EXPECT_TRUE(net().isShowing());
}

TEST_F(DeathTest, TheOfferOpensTwoPointEightSecondsAfterTheFirstDeathAndAsksForAnInterstitial) {
    net().setReady(true);
    vtest::match().VantorAI.fear = 1.0f;
    h.step();
    h.stepSeconds(2.75);
    EXPECT_TRUE(vtest::match().Dead.isDead);
    EXPECT_FALSE(vtest::match().Dead.reviveMenuEnabled);
    EXPECT_FALSE(net().isShowing());
    h.stepSeconds(0.06);
    EXPECT_TRUE(net().isShowing());  // asked for before the player has chosen anything
    EXPECT_FALSE(vtest::match().Dead.isDead);
    EXPECT_FALSE(dead().canRevive);
    EXPECT_EQ(vtest::match().VantorAI.fear, 0.0f);
    EXPECT_FALSE(vtest::match().Dead.vantorImageEnabled);
    EXPECT_TRUE(vtest::match().Dead.reviveMenuEnabled);
    EXPECT_FALSE(world.player.rayTarget->activeSelf());
    EXPECT_TRUE(world.death.revivePanel->activeSelf());
    EXPECT_FALSE(world.death.vantorImage->activeSelf());
    h.stepSeconds(0.03);
    EXPECT_FALSE(vtest::match().Dead.canStaticEffect);
    for (auto* a : world.ambience) EXPECT_EQ(a->volume(), 0.0f);
    // That interstitial watched to the end is no revive: nobody asked for one.
    net().finishShow();
    h.step();
    EXPECT_FALSE(revive().rewardedCompleted);
    // Without an advertisement ready the revive button cannot be pressed.
    net().setReady(false);
    h.step();
    EXPECT_FALSE(world.death.reviveButton->interactable());
    EXPECT_LT(world.death.reviveCaption->color.a, 0.5f);
}

// How the advertisement after a tap on REVIVE ends, and what the offer name is by then.
enum class Ending { Finished, Skipped, Failed, OtherPlacement };
struct Outcome {
    const char* name;
    const char* offer;  ///< the offer name when the advertisement ends
    Ending ending;
    bool revives;
};

class AdOutcomes : public DeathTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(AdOutcomes, OnlyARevivesInterstitialWatchedToTheEndRevives) {
    dieAndWaitForTheOffer();
    net().setReady(true);
    h.step();
    tap(*world.death.reviveButton);
    ASSERT_TRUE(net().isShowing());
    EXPECT_EQ(vtest::ads().DetectButtonIsClicked.itemButtonName, "revive");
    vtest::ads().DetectButtonIsClicked.itemButtonName = GetParam().offer;
    switch (GetParam().ending) {
        case Ending::Finished: net().finishShow(); break;
        case Ending::Skipped: net().skipShow(); break;
        case Ending::Failed: net().failShow(); break;
        case Ending::OtherPlacement:
            net().skipShow();
            revive().onAdFinished("rewardedVideo", engine::ShowResult::Finished);
            break;
    }
    h.step();
    EXPECT_EQ(revive().rewardedCompleted, GetParam().revives);
    EXPECT_EQ(vtest::match().CharacterMovement.canMove, GetParam().revives);
    if (GetParam().revives) return;
    // Nothing changed: the offer stays open and the button works again.
    h.stepSeconds(1);
    EXPECT_TRUE(world.death.revivePanel->activeSelf());
    watchToTheEnd();
    h.step();
    EXPECT_TRUE(vtest::match().CharacterMovement.canMove);
}

INSTANTIATE_TEST_SUITE_P(Endings, AdOutcomes,
                         ::testing::Values(Outcome{"Finished", "revive", Ending::Finished, true},
                                           Outcome{"Skipped", "revive", Ending::Skipped, false},
                                           Outcome{"Failed", "revive", Ending::Failed, false},
                                           Outcome{"AnotherOffersName", "desert", Ending::Finished, false},
                                           Outcome{"AnotherPlacement", "revive", Ending::OtherPlacement, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DeathTest, TheGraceKeepsTheVantorUnseenForEightSecondsThenReArms) {
    dieAndWaitForTheOffer();
    watchToTheEnd();
    const double revivedAt = h.engine.time().time;
    while (h.engine.time().time - revivedAt < game::ReviveMenu::graceSeconds - 0.05) {
        // Whatever else hides the interface or stops the player, the grace puts it back each frame;
        // a timed sequence that shows the body (a re-teleport's) is undone before the frame is drawn.
        world.player.hud.canvas->setActive(false);
        vtest::match().CharacterMovement.canMove = false;
        h.engine.sequences().start(nullptr, showNextFrame(world.vantorBody));
        h.step();
        SCOPED_TRACE(h.engine.time().time - revivedAt);
        ASSERT_TRUE(vtest::match().CharacterMovement.canMove);
        ASSERT_TRUE(world.player.hud.canvas->activeSelf());
        ASSERT_FALSE(world.vantorBody->enabled());
        ASSERT_FALSE(vtest::match().Dead.canStaticEffect);
        ASSERT_FALSE(world.player.rayTarget->activeSelf());
        // The offer closes half a second after the first frame of the grace.
        const double since = h.engine.time().time - revivedAt;
        if (since < game::ReviveMenu::closeDelay) {
            ASSERT_TRUE(vtest::match().Dead.reviveMenuEnabled);
        } else if (since > game::ReviveMenu::closeDelay + 0.04) {
            ASSERT_FALSE(vtest::match().Dead.reviveMenuEnabled);
        }
    }
    EXPECT_FALSE(world.death.revivePanel->activeSelf());
    h.stepSeconds(0.1);
    EXPECT_FALSE(revive().rewardedCompleted);
    EXPECT_TRUE(world.vantorBody->enabled());
    EXPECT_TRUE(world.player.rayTarget->activeSelf());
    EXPECT_TRUE(vtest::match().Dead.canStaticEffect);
    for (auto* a : world.ambience) EXPECT_EQ(a->volume(), 1.0f);
    // One re-arm and one closing sequence a frame for the whole grace, each run to its end.
    EXPECT_GT(revive().runningSequences(), 400u);
    h.stepSeconds(8.1);
    EXPECT_EQ(revive().runningSequences(), 0u);
}

TEST_F(DeathTest, RunningWithTheStickHeldDuringTheGraceIsNoFasterThanARun) {
    dieAndWaitForTheOffer();
    watchToTheEnd();
    h.stepSeconds(0.6);  // the offer's panel takes every finger until it closes
    // The stick pushed forward and the run button held, through the rest of the grace.
    PixelRect r = world.player.hud.joystick->screenRect();
    h.touchDown(3, r.x + r.width * 0.5f, r.y + r.height * 0.95f);
    vtest::match().RunButton.isPressed = true;
    vtest::match().CanRun.canRun = true;
    Vec3 last = world.player.body->transform().position();
    float fastest = 0;
    for (int i = 0; i < 240; ++i) {
        vtest::match().CanRun.canRun = true;  // a full stamina bar, so the run never stops on its own
        h.step();
        Vec3 now = world.player.body->transform().position();
        fastest = std::max(fastest, glm::length(Vec2(now.x - last.x, now.z - last.z)) / vtest::EngineHarness::kFrame);
        last = now;
    }
    EXPECT_GT(fastest, game::CharacterMovement::runSpeed * 0.9f);  // it did run
    EXPECT_LE(fastest, game::CharacterMovement::runSpeed * 1.001f);
}

TEST_F(DeathTest, ADeathAfterARevivesGoesToTheDeathSceneAfterTwoAndAHalfSeconds) {
    dieAndWaitForTheOffer();
    watchToTheEnd();
    h.stepSeconds(8.2);
    vtest::match().VantorAI.fear = 1.0f;
    h.step();
    EXPECT_TRUE(vtest::match().Dead.isDead);
    h.stepSeconds(2.45);
    EXPECT_EQ(activeIndex(), content::kForest);
    EXPECT_FALSE(vtest::match().Dead.reviveMenuEnabled);  // never a second offer
    h.stepSeconds(0.1);
    EXPECT_EQ(activeScene(), "Death");
}

TEST_F(DeathTest, AFinishedInterstitialRevivesByItselfWhileTheLastOfferWasARevive) {
    vtest::ads().DetectButtonIsClicked.itemButtonName = "revive";  // left from an earlier match, never cleared
    net().setReady(true);
    dieAndWaitForTheOffer();
    ASSERT_TRUE(net().isShowing());  // the interstitial the offer asks for as it opens
    net().finishShow();
    h.step();
    EXPECT_TRUE(vtest::match().CharacterMovement.canMove);
}

TEST_F(DeathTest, TheMainMenuButtonLeavesAfterATenthOfASecond) {
    dieAndWaitForTheOffer();
    tap(*world.death.mainMenuButton);
    h.stepSeconds(0.05);
    EXPECT_EQ(activeIndex(), content::kForest);
    h.stepSeconds(0.1);
    EXPECT_EQ(activeScene(), "Main Menu");
}

TEST_F(DeathTest, AnAdvertisingErrorIsLoggedAndChangesNothing) {
    dieAndWaitForTheOffer();
    net().raiseError("no fill");
    h.step();
    EXPECT_NE(std::find(log.begin(), log.end(), "ADS ERROR: no fill"), log.end());
    EXPECT_TRUE(vtest::match().Dead.reviveMenuEnabled);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
}

TEST_F(DeathTest, TheOfferStopsListeningWhenItsSceneIsGone) {
    const std::size_t inMatch = net().listenerCount();
    EXPECT_TRUE(net().hasListener(revive()));
    h.load(content::kWinScreen);  // a scene with no listener of its own
    EXPECT_EQ(net().listenerCount(), inMatch - 1);
    // A callback after the match is gone reaches nothing of it.
    vtest::ads().DetectButtonIsClicked.itemButtonName = "revive";
    net().raiseError("late");
    net().setReady(true);
    net().show("interstitial", engine::AdIntent::Rewarded);
    net().finishShow();
    h.step(2);
    EXPECT_EQ(std::find(log.begin(), log.end(), "ADS ERROR: late"), log.end());
}

}  // namespace

namespace {

bool inside(const engine::SceneObject& o, const engine::SceneObject* group) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p == group) return true;
    return false;
}

// Each of these hides interface groups and then counts on its own per-frame step and sequences: hidden
// with a group, it would stop halfway through a death, a revive or the win.
TEST_F(DeathTest, TheBehavioursThatHideTheInterfaceSitOutsideEveryGroupTheyHide) {
    struct Row {
        const char* name;
        const engine::Behaviour* behaviour;
        std::vector<engine::SceneObject*> groups;
    };
    const Row rows[] = {{"pages", world.pages.system, world.pages.system->UI},
                        {"death", world.death.dead, world.death.dead->menus},
                        {"revive", world.death.revive, world.death.revive->menus}};
    for (const auto& row : rows) {
        ASSERT_GE(row.groups.size(), 2u) << row.name;
        for (auto* g : row.groups) EXPECT_FALSE(inside(row.behaviour->object(), g)) << row.name << " inside " << g->name();
        EXPECT_FALSE(inside(row.behaviour->object(), world.death.revivePanel)) << row.name;
    }
}

}  // namespace

namespace {

TEST_F(DeathTest, ThePauseMenusWayOutAsksForAnInterstitialThenLeavesAfterASecond) {
    net().setReady(true);
    h.step();
    world.player.pause.menu->onPauseButton();
    h.stepSeconds(0.2);
    world.player.pause.menu->mainMenuButton();
    EXPECT_TRUE(net().isShowing());
    h.stepSeconds(0.95);
    EXPECT_EQ(activeIndex(), content::kForest);
    h.stepSeconds(0.1);
    EXPECT_EQ(activeIndex(), content::kMainMenu);
}

}  // namespace
