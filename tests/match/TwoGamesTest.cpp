// Two games in one process, each on its own engine, played in turns frame by frame: what one player
// does (a page picked up, the Vantor close, the pause menu opened) never shows in the other's game.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.hpp"
#include "content/forest/ForestLayout.hpp"
#include "content/forest/ForestPages.hpp"
#include "engine/core/SceneObject.hpp"
#include "harness/GameHarness.hpp"
#include "player/CharacterCamera.hpp"
#include "state/GameState.hpp"

using namespace engine;

namespace {

struct Game {
    vtest::GameHarness h;
    game::MatchState& state() { return game::stateOf(h.engine).match; }
    Scene& scene() { return h.engine.scenes().activeScene(); }
    /// Stands the player at `spot`'s place, turned to the page, as a player walking up to it would be.
    void standAndAim(const content::PageSpot& spot) {
        SceneObject* body = scene().find("Player");
        body->transform().setPosition(spot.stand + Vec3(0, 0.05f, 0));
        const Vec3 to = spot.position - (spot.stand + Vec3(0, 1.62f, 0));
        body->transform().setRotation(angleAxis(std::atan2(to.x, to.z) * kRadToDeg, {0, 1, 0}));
        auto* look = body->getComponent<game::CharacterCamera>();
        look->rotationY = std::atan2(-to.y, std::hypot(to.x, to.z)) * kRadToDeg;
        look->characterCamera->setLocalRotation(angleAxis(look->rotationY, {1, 0, 0}));
    }
};

/// Steps both games a frame at a time, in turns.
void stepBoth(Game& a, Game& b, double seconds) {
    const double end = a.h.engine.time().time + seconds;
    while (a.h.engine.time().time < end) {
        a.h.step();
        b.h.step();
    }
}

TEST(TwoGames, APagePickedTheVantorCloseAndAPauseStayInTheirOwnGame) {
    Game a, b;
    a.h.load(content::kForest);
    b.h.load(content::kForest);
    stepBoth(a, b, 9.0);  // both walk-ins over
    ASSERT_NE(&a.state(), &b.state());
    ASSERT_TRUE(a.state().CharacterMovement.canMove);
    ASSERT_TRUE(b.state().CharacterMovement.canMove);

    // A picks up the page that hangs in the cabin with the pickup button, and walks back out.
    SceneObject* aBody = a.scene().find("Player");
    const Vec3 outside = aBody->transform().position();
    const Quat facing = aBody->transform().rotation();
    const auto pages = content::makeForestPages(content::makeForestLayout());
    a.standAndAim(pages.spots[1].front());
    stepBoth(a, b, 0.1);
    ASSERT_TRUE(a.h.tap("Pickup Button"));
    b.h.step(2);
    EXPECT_EQ(a.state().PagesSystem.pagesCount, 1);
    EXPECT_EQ(b.state().PagesSystem.pagesCount, 0);
    EXPECT_EQ(a.scene().find("Page 02"), nullptr);
    EXPECT_NE(b.scene().find("Page 02"), nullptr);

    aBody->transform().setPosition(outside);
    aBody->transform().setRotation(facing);

    // A's Vantor, now hunting, stands on the path ahead of A's player: A's fear rises, B's does not.
    SceneObject* aVantor = a.scene().find("Vantor");
    ASSERT_NE(aVantor, nullptr);
    const Vec3 ahead = outside + aBody->transform().forward() * 9.0f;
    aVantor->transform().setPosition({ahead.x, 0, ahead.z});
    stepBoth(a, b, 0.5);
    EXPECT_GT(a.state().VantorAI.fear, 0.0f);
    EXPECT_TRUE(a.state().VantorAI.canTeleport);
    EXPECT_EQ(b.state().VantorAI.fear, 0.0f);
    EXPECT_FALSE(b.state().VantorAI.canTeleport);

    // B opens the pause menu: only B's game stops.
    ASSERT_TRUE(b.h.tap("Pause Button"));
    stepBoth(a, b, 0.5);
    EXPECT_TRUE(b.state().GameMenu.isPaused);
    EXPECT_FALSE(a.state().GameMenu.isPaused);
    EXPECT_TRUE(b.scene().find("Pause Menu")->activeInHierarchy());
    EXPECT_FALSE(a.scene().find("Pause Menu")->activeInHierarchy());
}

}  // namespace
