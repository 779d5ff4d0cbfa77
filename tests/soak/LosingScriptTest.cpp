// Two players who lose, played from the main menu with an empty store as a person would: the menu's
// buttons, the joystick and the look side, the advertisements on the built-in network. One stares the
// Vantor down, watches the revive advertisement, gets the grace, dies again and leaves from the death
// screen; the other skips the advertisement and leaves by the offer's main-menu button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/ui/Button.hpp"
#include "harness/GameHarness.hpp"
#include "playthrough/ScriptedPlayer.hpp"
#include "monster/VantorAI.hpp"
#include "soak/Hands.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

/// Straight on once facing within `facing` degrees of the way, turning on the spot otherwise; a body held
/// back for 0.8 s sidesteps for 0.7 s, to the other side each time.
struct Onward {
    Vec3 last;
    double lastMoved;
    double sidestepUntil = -1;
    float side = 1.0f;

    void step(vsoak::Hands& hands, Vec3 p, float turn, float facing, double now) {
        if (now < sidestepUntil) {
            hands.stick(side, 0.3f);
            return;
        }
        hands.stick(0, std::abs(turn) < facing ? 1.0f : 0.0f);
        if (glm::length(p - last) > 0.3f) {
            last = p;
            lastMoved = now;
        } else if (std::abs(turn) < facing && now - lastMoved > 0.8) {
            sidestepUntil = now + 0.7;
            side = -side;
            lastMoved = now + 0.7;
        }
    }
    void stand(vsoak::Hands& hands, Vec3 p, double now) {
        hands.stick(0, 0);
        last = p;
        lastMoved = now;
    }
};

struct LosingPlayer : ::testing::Test {
    // Walking and waiting go at thirty frames a second: the same game in half the frames.
    static constexpr float kWalkFrame = 1.0f / 30.0f;
    // A fixed seed for the monster's and the weather's dice: a failure here replays as it happened.
    vtest::GameHarness h{vtest::seededScenes(5)};
    vsoak::Hands hands{h};
    BuiltInAdNetwork& net = h.systems.adNetwork;

    Scene& scene() { return h.engine.scenes().activeScene(); }
    double now() { return h.engine.time().time; }
    bool shown(const char* name) {
        SceneObject* o = scene().find(name);
        return o && o->activeInHierarchy();
    }
    /// Taps a control that must be on screen, then lets a tenth of a second pass (menu switches wait that).
    void press(const char* name) {
        ASSERT_TRUE(h.tap(name)) << name << " is not on screen in " << scene().name();
        h.stepSeconds(0.15);
    }
    /// Sits through the advertisement on screen to its end.
    void watchToTheEnd() {
        ASSERT_TRUE(net.isShowing());
        ASSERT_TRUE(h.stepUntil([&] { return !net.isShowing(); }, net.policy().rewardedLength + 1));
    }
    /// Closes the advertisement on screen with its close button, as soon as the button shows.
    void skip() {
        ASSERT_TRUE(net.isShowing());
        ASSERT_TRUE(h.stepUntil([&] { return net.closeButtonShown(); }, net.policy().rewardedCloseAfter + 1));
        const PixelRect r = net.closeButtonRect();
        h.touchDown(31, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        h.step();
        h.touchUp(31, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        h.step();
        ASSERT_FALSE(net.isShowing());
    }

    /// The app opens; START GAME, the forest, YES; the loading panel and the walk-in pass.
    void startTheForest() {
        h.load(content::kStartScene);
        ASSERT_EQ(scene().name(), content::kMainMenuName);
        // The first start's advertising question, answered; the network starts with the answer.
        if (shown("Consent Panel")) press("Consent Personalised Button");
        if (shown("Brightness Panel")) press("Brightness Done Button");
        press("Start Game Button");
        press("Forest Map Button");
        press("Yes Button");
        // YES may bring an interstitial first; the forest loads once it is gone.
        if (net.isShowing()) watchToTheEnd();
        ASSERT_TRUE(h.stepUntil([&] { return scene().buildIndex() == content::kForest; }, 5));
        ASSERT_TRUE(h.stepUntil([&] { return vtest::match().CharacterMovement.canMove; }, 15)) << "the walk-in never ended";
    }

    /// Walks through the waypoints by the joystick, steering with the look side; sidesteps whatever
    /// holds the body back. False when a waypoint was not reached in time.
    bool walk(const std::vector<Vec3>& route, float within = 0.6f) {
        for (const Vec3& goal : route) {
            const double until = now() + 40;
            Onward onward{hands.body()->transform().position(), now()};
            while (true) {
                const Vec3 p = hands.body()->transform().position();
                if (std::hypot(goal.x - p.x, goal.z - p.z) < within) break;
                if (now() > until) {
                    hands.releaseAll();
                    return false;
                }
                const float turn = hands.lookAt(goal + Vec3(0, 1.4f, 0), kWalkFrame);
                onward.step(hands, p, turn, 25, now());
                h.step(1, kWalkFrame);
            }
        }
        hands.stick(0, 0);
        h.step();
        return true;
    }

    /// Turns to the page and taps the pick-up button as soon as it shows.
    bool pickUp(SceneObject* page) {
        const int before = vtest::match().PagesSystem.pagesCount;
        for (int frame = 0; frame < 600; ++frame) {
            hands.lookAt(page->transform().position());
            h.step();
            if (shown("Pickup Button")) {
                hands.releaseLook();
                h.step();
                if (h.tap("Pickup Button")) return vtest::match().PagesSystem.pagesCount == before + 1;
            }
        }
        return false;
    }

    /// The nearest page to the walk-in's end, by the main path, and picked up. Wakes the Vantor.
    void takeAPage() {
        // The main path up to the fork, then the stone path towards the cabin, whose pages hang near it.
        std::vector<Vec3> path = {{0, 0, -52}, {-5.6f, 0, -37}, {-4, 0, -18}, {6, 0, 0}, {16, 0, 6}, {26, 0, 12}, {29.6f, 0, 16.4f}};
        ASSERT_TRUE(walk(path, 1.0f)) << "stuck on the path at " << hands.body()->transform().position().x << ", "
                                      << hands.body()->transform().position().z;
        SceneObject* page = scene().find("Page 01");
        ASSERT_NE(page, nullptr);
        const Vec3 at = page->transform().position();
        // On the cabin's front wall by the path's end, or on the yard fence behind the cabin: round the
        // yard's western end to that one.
        std::vector<Vec3> toPage;
        if (at.z < 25)
            toPage = {{29.4f, 0, 19.2f}};
        else
            toPage = {{25.8f, 0, 21.5f}, {25.3f, 0, 25.5f}, {24.8f, 0, 29.2f}, {25.0f, 0, 31.0f}, {27.5f, 0, 31.1f}, {31.4f, 0, 31.3f}};
        ASSERT_TRUE(walk(toPage, 0.5f)) << "stuck on the way to the page at " << hands.body()->transform().position().x
                                        << ", " << hands.body()->transform().position().z;
        ASSERT_TRUE(pickUp(page)) << "the page would not come";
        EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 1);
        h.step();
        EXPECT_TRUE(vtest::match().VantorAI.canTeleport);
    }

    game::VantorAI& vantor() { return *scene().find("Vantor")->getComponent<game::VantorAI>(); }
    Vec3 vantorHead() { return scene().find("Vantor")->transform().position() + Vec3(0, 1.6f, 0); }

    /// Stands where it can be seen and looks straight at it until the meter kills. Walks towards it while
    /// something stands between.
    void stareUntilDead(double limit) {
        const double until = now() + limit;
        Onward onward{hands.body()->transform().position(), now()};
        while (!vtest::match().Dead.isDead) {
            ASSERT_LT(now(), until) << "still alive, fear " << vtest::match().VantorAI.fear;
            const float turn = hands.lookAt(vantorHead());
            const bool blocked = !vantor().canFear && vantor().teleportCount > 0;
            const Vec3 p = hands.body()->transform().position();
            // Towards it round whatever stands between; standing still once nothing does.
            if (!blocked) onward.stand(hands, p, now());
            else onward.step(hands, p, turn, 20, now());
            h.step();
        }
        hands.releaseAll();
        h.step();
    }

    /// Back on the main menu, as fresh as the app's start wants it.
    void expectASaneMenu() {
        ASSERT_TRUE(h.stepUntil([&] { return scene().name() == content::kMainMenuName; }, 5));
        h.stepSeconds(0.5);
        EXPECT_TRUE(shown("Start Game Button"));
        EXPECT_FALSE(vtest::menu().MapsMenu.startMap);
        EXPECT_FALSE(vtest::match().GameMenu.isPaused);
        EXPECT_FALSE(net.isShowing());
        EXPECT_FALSE(vtest::ads().MonetizationManager.interstitialIsShowing);
        EXPECT_TRUE(std::isfinite(vtest::match().VantorAI.fear));
        EXPECT_EQ(h.engine.sequences().waitingCount() > 100, false) << h.engine.sequences().waitingCount();
        // The menu answers: a new match can be started.
        press("Start Game Button");
        EXPECT_TRUE(shown("Forest Map Button"));
    }
};

TEST_F(LosingPlayer, StaresItDownWatchesTheReviveGetsTheGraceDiesAgainAndLeavesFromTheDeathScreen) {
    startTheForest();
    takeAPage();
    // The first teleport comes some twenty seconds after the page; then it is in sight.
    stareUntilDead(150);
    EXPECT_TRUE(shown("Vantor Image") || vtest::match().Dead.vantorImageEnabled);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);

    // The offer opens with an interstitial; sat through, it revives nobody.
    ASSERT_TRUE(h.stepUntil([&] { return vtest::match().Dead.reviveMenuEnabled; }, 3.5));
    h.step();
    ASSERT_TRUE(shown("Revive Menu"));
    if (net.isShowing()) watchToTheEnd();
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    ASSERT_TRUE(h.stepUntil([&] { return scene().find("Revive Button")->getComponent<Button>()->interactable(); },
                            BuiltInAdNetwork::kReloadSeconds + 1));
    press("Revive Button");
    watchToTheEnd();
    const double revived = now();

    // Eight seconds of grace: free to walk where it died, the Vantor unseen, and the meter empty though
    // the player walks at it staring.
    h.step();
    EXPECT_TRUE(vtest::match().CharacterMovement.canMove);
    float most = 0, walked = 0;
    Vec3 was = hands.body()->transform().position();
    while (now() - revived < 7.8) {
        // Once the offer's panel has gone (it takes the fingers for its last half second), a step each
        // way: one of them is open.
        const float t = static_cast<float>(now() - revived) - 0.6f;
        const int way = t < 0 ? -1 : static_cast<int>(t / 0.5f);
        hands.lookAt(vantorHead());
        if (way >= 0 && way < 4)
            hands.stick(way == 2 ? -1.0f : way == 3 ? 1.0f : 0.0f, way == 0 ? 1.0f : way == 1 ? -1.0f : 0.0f);
        else
            hands.stick(0, 0);
        h.step();
        walked += glm::length(hands.body()->transform().position() - was);
        was = hands.body()->transform().position();
        most = std::max(most, vtest::match().VantorAI.fear);
        ASSERT_FALSE(vtest::match().Dead.canStaticEffect) << "the grace ended after " << now() - revived << " s";
        ASSERT_FALSE(vantor().vantorRenderer->enabled()) << "the Vantor showed " << now() - revived << " s into the grace";
        ASSERT_FALSE(vtest::match().Dead.isDead);
    }
    hands.stick(0, 0);
    EXPECT_EQ(most, 0.0f);
    EXPECT_GT(walked, 0.5f) << "the revived player could not walk";
    EXPECT_FALSE(shown("Revive Menu"));
    ASSERT_TRUE(h.stepUntil([&] { return vtest::match().Dead.canStaticEffect; }, 0.5)) << "the grace never ended";
    EXPECT_NEAR(now() - revived, 8.0, 0.1);
    h.step();
    EXPECT_TRUE(vantor().vantorRenderer->enabled());

    // Then the stare works again, and this time it is the end.
    stareUntilDead(150);
    ASSERT_TRUE(h.stepUntil([&] { return scene().name() == content::kDeathName; }, 3.5));
    EXPECT_FALSE(vtest::match().Dead.reviveMenuEnabled);
    h.step();
    press("Continue Button");
    // The interstitial the button asked for covers the way back; the menu loads beneath it.
    if (net.isShowing()) watchToTheEnd();
    expectASaneMenu();
}

TEST_F(LosingPlayer, SkipsTheAdvertisementAndLeavesByTheMainMenuButton) {
    startTheForest();
    takeAPage();
    stareUntilDead(150);
    ASSERT_TRUE(h.stepUntil([&] { return vtest::match().Dead.reviveMenuEnabled; }, 3.5));
    h.step();
    if (net.isShowing()) skip();
    ASSERT_TRUE(h.stepUntil([&] { return scene().find("Revive Button")->getComponent<Button>()->interactable(); },
                            BuiltInAdNetwork::kReloadSeconds + 1));
    press("Revive Button");
    skip();
    // Skipped: no revive, and the offer stays.
    h.stepSeconds(1.0);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    EXPECT_TRUE(shown("Revive Menu"));
    press("Revive Main Menu Button");
    if (net.isShowing()) skip();
    expectASaneMenu();
}

}  // namespace
