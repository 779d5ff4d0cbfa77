// Whole matches in the real forest, played as a player would: touches on the buttons, keys on the
// keyboard, the game's own scenes from the walk-in to an end screen and back to the main menu.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.hpp"
#include "content/forest/ForestLayout.hpp"
#include "content/forest/ForestPages.hpp"
#include "monster/VantorAI.hpp"
#include "engine/core/Keys.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "harness/GameHarness.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "player/CharacterCamera.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct WholeMatch : ::testing::Test {
    vtest::GameHarness h;
    void SetUp() override { h.load(content::kForest); }

    Scene& scene() { return h.engine.scenes().activeScene(); }
    Vec2 centreOf(const char* object) {
        PixelRect r = scene().find(object)->getComponent<Widget>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    void tap(const char* object, long long finger = 4) {
        Vec2 c = centreOf(object);
        h.touchDown(finger, c.x, c.y);
        h.step();
        h.touchUp(finger, c.x, c.y);
        h.step();
    }
    void pressKey(Key k) {
        h.key(static_cast<int>(k), true);
        h.step();
        h.key(static_cast<int>(k), false);
        h.step();
    }
    /// Stands the player at `spot`'s place and turns body and head to the page.
    void standAndAim(const content::PageSpot& spot) {
        SceneObject* body = scene().find("Player");
        body->transform().setPosition(spot.stand + Vec3(0, 0.05f, 0));
        Vec3 eye = spot.stand + Vec3(0, 1.62f, 0);
        Vec3 to = spot.position - eye;
        body->transform().setRotation(angleAxis(std::atan2(to.x, to.z) * kRadToDeg, {0, 1, 0}));
        auto* look = body->getComponent<game::CharacterCamera>();
        // As a finger on the look side would leave it: the head tilted down to the page.
        look->rotationY = std::atan2(-to.y, std::hypot(to.x, to.z)) * kRadToDeg;
        look->characterCamera->setLocalRotation(angleAxis(look->rotationY, {1, 0, 0}));
        h.step(5);
    }
    /// Holds the run button down, lifting and pressing again whenever the stamina has locked it and
    /// come back, until `done` or a minute has passed.
    template <class Done>
    void runUntil(Done done) {
        Vec2 c = centreOf("Run Button");
        bool held = false;
        for (int frame = 0; frame < 3600 && !done(); ++frame) {
            if (held && !vtest::match().RunButton.isPressed) {
                h.touchUp(6, c.x, c.y);
                held = false;
            } else if (!held && vtest::match().CanRun.canRun) {
                h.touchDown(6, c.x, c.y);
                held = true;
            }
            h.step();
        }
        if (held) h.touchUp(6, c.x, c.y);
    }
};

TEST_F(WholeMatch, FiveKeysOnePageByHandThenRunToTheWinAndBackToTheMenu) {
    h.stepSeconds(8.6);  // the walk-in
    ASSERT_TRUE(vtest::match().CharacterMovement.canMove);
    for (int i = 0; i < 5; ++i) pressKey(Key::F1);
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 5);

    // Page 02 never moves: it hangs inside the cabin.
    const auto pages = content::makeForestPages(content::makeForestLayout());
    standAndAim(pages.spots[1].front());
    ASSERT_TRUE(scene().find("Pickup Button")->activeSelf());
    tap("Pickup Button");
    EXPECT_EQ(vtest::match().PagesSystem.pagesCount, 6);
    EXPECT_EQ(scene().find("Page 02"), nullptr);
    EXPECT_EQ(scene().find("Pages Counter")->getComponent<Text>()->text, "PAGES: 6/6");
    EXPECT_TRUE(scene().find("All Pages Notice")->getComponent<Text>()->enabled());

    runUntil([&] { return scene().buildIndex() == content::kWinScreen; });
    ASSERT_EQ(scene().buildIndex(), content::kWinScreen);
    EXPECT_EQ(scene().find("Title")->getComponent<Text>()->text, "YOU WIN");
    tap("Continue Button");
    h.stepSeconds(1.1);
    EXPECT_EQ(scene().name(), content::kMainMenuName);
}

TEST_F(WholeMatch, DieReviveDieAgainThenTheDeathScreenAndTheMenu) {
    auto& net = h.systems.adNetwork;
    // The Vantor's stare at its end. Its own recovery runs before the death reads the meter, so a
    // meter set by hand is held there with the recovery off for that one frame.
    auto stare = [&] {
        auto* vantor = scene().find("Vantor")->getComponent<game::VantorAI>();
        const float recover = vantor->recoverFear;
        vantor->recoverFear = 0.0f;
        vtest::match().VantorAI.fear = 1.0f;
        h.step();
        vantor->recoverFear = recover;
    };
    // The network as a player meets it: its own pacing of plain advertisements.
    net.setPolicy(engine::AdPolicy{});
    h.stepSeconds(8.6);
    stare();
    ASSERT_TRUE(vtest::match().Dead.isDead);
    h.stepSeconds(2.9);
    ASSERT_TRUE(scene().find("Revive Menu")->activeSelf());
    // The offer's interstitial is declined in the first minute of the first match: the offer is
    // there at once, with the advertisement that loaded during the walk-in ready for REVIVE.
    ASSERT_FALSE(net.isShowing());
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    ASSERT_TRUE(scene().find("Revive Button")->getComponent<Button>()->interactable());
    tap("Revive Button");
    ASSERT_TRUE(net.isShowing());
    h.stepSeconds(engine::AdPolicy{}.rewardedLength + 0.1);
    EXPECT_TRUE(vtest::match().CharacterMovement.canMove);
    h.stepSeconds(1.0);
    EXPECT_FALSE(scene().find("Revive Menu")->activeSelf());
    h.stepSeconds(7.5);
    EXPECT_TRUE(vtest::match().Dead.canStaticEffect);

    stare();
    h.stepSeconds(2.6);
    ASSERT_EQ(scene().name(), content::kDeathName);
    EXPECT_EQ(scene().find("Title")->getComponent<Text>()->text, "YOU ARE DEAD");
    EXPECT_TRUE(net.bannerShown());
    tap("Continue Button");
    h.stepSeconds(1.1);
    EXPECT_EQ(scene().name(), content::kMainMenuName);
}

}  // namespace
