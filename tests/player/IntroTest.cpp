/*
 * Follows the scripted walk-in from the load frame: a stand, a straight walk of 10.5 units, then
 * the handover of movement and look at 8.5 seconds. The cases step the harness along that timeline
 * and read the shared match flags, the HUD and the player's position, one of them with touches and
 * the pause applied during the walk.
 */
#include "player/CharacterStartAnimation.hpp"
#include "player/PlayerFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct Intro : vtest::PlayerTest {
    Intro() : PlayerTest(true) {}
    // Height is ignored, so a change in y adds nothing to the distance.
    float travelled(Vec3 from) const {
        Vec3 d = position() - from;
        return glm::length(Vec2(d.x, d.z));
    }
};

TEST_F(Intro, StandThenWalkTenAndAHalfUnitsThenHandOverAt85) {
    // The load frame is the first frame of the scene.
    Vec3 start = position();
    EXPECT_TRUE(world.rig.hud.startPanel->activeSelf());
    for (auto* o : world.rig.hud.introHidden) EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(vtest::match().CharacterCamera.canMove);
    h.stepSeconds(0.95);
    EXPECT_LT(travelled(start), 0.01f);
    EXPECT_FALSE(world.rig.animator->getBool("isWalking"));

    h.stepSeconds(4.0);
    EXPECT_TRUE(world.rig.intro->_canWalk);
    EXPECT_TRUE(world.rig.animator->getBool("isWalking"));
    EXPECT_FALSE(vtest::match().CharacterCamera.canMove);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);

    // 0.95 and 4.0 seconds have been stepped, so this stops one frame short of 8.5 and the single
    // step after it must bring the handover.
    h.stepSeconds(8.5 - 4.95 - h.kFrame);
    EXPECT_FALSE(vtest::match().CharacterMovement.canMove);
    h.step();
    EXPECT_TRUE(vtest::match().CharacterMovement.canMove);
    EXPECT_TRUE(vtest::match().CharacterCamera.canMove);
    EXPECT_FALSE(world.rig.hud.startPanel->activeSelf());
    for (auto* o : world.rig.hud.introHidden) EXPECT_TRUE(o->activeSelf());
    EXPECT_NEAR(travelled(start), 10.5f, 0.05f);
    EXPECT_GT(position().z - start.z, 10.4f);  // straight ahead

    // The next frame reads the stick, at rest: the walk ends there.
    h.step();
    EXPECT_FALSE(vtest::match().CharacterMovement.isWalking);
    EXPECT_FALSE(world.rig.animator->getBool("isWalking"));
    // Taken after the frame that ends the walk, so the next 30 frames must show no drift.
    Vec3 stop = position();
    h.step(30);
    EXPECT_LT(travelled(stop), 0.01f);
}

TEST_F(Intro, NeitherTheStickNorTheLookSideChangeTheWalkIn) {
    Vec3 start = position();
    float yaw0 = yawDegrees();
    vtest::match().GameMenu.isPaused = true;  // pausing does not stop it either
    holdJoystick({1, 0}, 1);
    h.touchDown(2, 1000, 300);
    h.step();
    for (int i = 0; i < 60; ++i) {
        h.touchMove(2, 1000 + 5.0f * static_cast<float>(i), 300);
        h.step();
    }
    // Both touches and the pause are still on. With the 61 frames already stepped this runs past
    // 8.5 seconds, so the checks also cover the moment after the walk-in.
    h.stepSeconds(8.5);
    EXPECT_NEAR(yawDegrees(), yaw0, 1e-3f);
    EXPECT_NEAR(position().x, start.x, 0.05f);
    EXPECT_NEAR(position().z - start.z, 10.5f, 0.1f);
}

TEST_F(Intro, LookStaysOffDuringTheIntroThoughItsOwnCreationTurnsItOn) {
    // The look's creation sets look on; the intro, created after it, turns it off again.
    h.step();
    EXPECT_FALSE(vtest::match().CharacterCamera.canMove);
    h.stepSeconds(4.0);
    EXPECT_FALSE(vtest::match().CharacterCamera.canMove);
}

}  // namespace
