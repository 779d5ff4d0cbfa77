// A scripted player in the real forest map: the walk-in, ten seconds on the stick, a turn by
// dragging the look side, then a run until the stamina locks.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Scenes.hpp"
#include "content/forest/ForestLayout.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Joystick.hpp"
#include "harness/GameHarness.hpp"
#include "player/CanRun.hpp"
#include "player/CharacterMovement.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;

namespace {

struct ForestWalk : ::testing::Test {
    vtest::GameHarness h;
    SceneObject* player = nullptr;

    void SetUp() override {
        h.load(content::kForest);
        player = h.engine.scenes().activeScene().find("Player");
        ASSERT_NE(player, nullptr);
    }
    Vec3 position() const { return player->transform().position(); }
    float yaw() const {
        Vec3 f = player->transform().forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    PixelRect joystickRect() {
        return h.engine.scenes().activeScene().find("Joystick")->getComponent<Joystick>()->screenRect();
    }
    Vec2 joystickCenter() {
        PixelRect r = joystickRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    float joystickRadius() {
        PixelRect r = joystickRect();
        return std::min(r.width, r.height) * 0.5f;
    }
};

TEST_F(ForestWalk, WalkInThenStickThenTurnThenRunToTheLock) {
    const auto layout = content::makeForestLayout();
    const Vec3 start = position();
    EXPECT_NEAR(start.x, layout.playerStart.x, 0.1f);
    EXPECT_NEAR(start.z, layout.playerStart.z, 0.1f);

    // The walk-in: 10.5 units north along the path, then control.
    h.stepSeconds(8.6);
    ASSERT_TRUE(vtest::match().CharacterMovement.canMove);
    EXPECT_NEAR(position().z - start.z, 10.5f, 0.15f);
    EXPECT_NEAR(position().y, layout.groundHeight(position().x, position().z), 0.15f);
    EXPECT_EQ(vtest::match().GroundDetection.groundNumber, 1);  // the dirt path

    // Ten seconds with the stick held forward: 18 units more, still facing north.
    vtest::match().GameMenu.sensitivityValue = 12;  // the pause menu's default
    Vec2 c = joystickCenter();
    h.touchDown(1, c.x, c.y + joystickRadius());
    Vec3 before = position();
    h.stepSeconds(10.0);
    Vec3 walked = position() - before;
    // 1.8 units a second; trunks beside the path may shave a little off, nothing adds to it.
    const float walkedDistance = glm::length(Vec2(walked.x, walked.z));
    EXPECT_GT(walkedDistance, 16.0f);
    EXPECT_LT(walkedDistance, 18.05f);
    EXPECT_NEAR(yaw(), 0.0f, 0.5f);
    h.touchUp(1, c.x, c.y + joystickRadius());
    h.step(2);

    // Turn right: a finger dragged 450 px right on the look side, 10 px a frame, at sensitivity 12
    // and 1/60 s turns 2 degrees a frame, 90 degrees in all.
    h.touchDown(2, 900, 360);
    h.step();
    for (int i = 1; i <= 45; ++i) {
        h.touchMove(2, 900 + 10.0f * static_cast<float>(i), 360);
        h.step();
    }
    h.touchUp(2, 1350, 360);
    h.step();
    EXPECT_NEAR(yaw(), 90.0f, 0.5f);

    // Run east until out of breath: about 13.3 s at 5.5 units a second unless a tree stops us.
    auto* stamina = h.engine.scenes().findObjectOfType<game::CanRun>();
    ASSERT_NE(stamina, nullptr);
    vtest::match().RunButton.isPressed = true;
    h.step();
    ASSERT_TRUE(vtest::match().CharacterMovement.isRunning);
    double runStart = h.engine.time().time;
    while (vtest::match().CanRun.canRun && h.engine.time().time - runStart < 20) h.step();
    EXPECT_NEAR(h.engine.time().time - runStart, 13.33, 0.2);
    EXPECT_LE(stamina->runValue, 0.0f);
    h.step();
    EXPECT_FALSE(vtest::match().RunButton.isPressed);
    EXPECT_FALSE(vtest::match().CharacterMovement.isRunning);
    // The player stayed in the map, on the ground, and moved east.
    Vec3 end = position();
    EXPECT_GT(end.x, before.x + 1.0f);
    EXPECT_LT(std::abs(end.x), layout.halfSize);
    EXPECT_LT(std::abs(end.z), layout.halfSize);
    EXPECT_NEAR(end.y, layout.groundHeight(end.x, end.z), 0.4f);
    std::printf("scripted walk: start (%.2f, %.2f) after stick (%.2f, %.2f) end (%.2f, %.2f) yaw %.1f stamina %.3f\n",
                start.x, start.z, before.x + walked.x, before.z + walked.z, end.x, end.z, yaw(), stamina->runValue);
}

TEST_F(ForestWalk, EveryFootstepSurfaceIsOnTheMap) {
    auto& scene = h.engine.scenes().activeScene();
    for (const char* tag : {"Grass", "Dirt", "Stone", "Wood", "Sand"}) {
        bool found = false;
        for (auto& o : scene.objects()) found = found || o->tag() == tag;
        EXPECT_TRUE(found) << tag;
    }
}

TEST_F(ForestWalk, TheMapEdgeHoldsThePlayerIn) {
    h.stepSeconds(8.6);
    const auto layout = content::makeForestLayout();
    // Teleport to just inside the south-west corner and run south-west.
    player->transform().setPosition({-layout.halfSize + 2.5f, layout.groundHeight(-77.5f, -77.5f) + 0.1f, -layout.halfSize + 2.5f});
    player->transform().setRotation(angleAxis(225, {0, 1, 0}));
    vtest::match().CanRun.canRun = true;
    vtest::match().RunButton.isPressed = true;
    h.stepSeconds(3.0);
    EXPECT_GT(position().x, -layout.halfSize);
    EXPECT_GT(position().z, -layout.halfSize);
}

}  // namespace

namespace {

// Until the main menu restores the options, the forest takes gamepad mode from the store or a pad.
struct StartMode {
    const char* name;
    int stored;  // -1: no key
    bool padConnected;
    bool expectGamepad;
};

class GamepadModeAtStart : public ::testing::TestWithParam<StartMode> {};

TEST_P(GamepadModeAtStart, FromTheStoreOrAConnectedPad) {
    const auto c = GetParam();
    vtest::GameHarness h;
    if (c.stored >= 0) h.engine.settings().setInt("usingGamepad", c.stored);
    if (c.padConnected) h.event({PlatformEvent::Type::GamepadAdded, 7});
    h.load(content::kForest);
    EXPECT_EQ(vtest::menu().MainMenu.isUsingGamepad, c.expectGamepad);
    auto* joystick = h.engine.scenes().activeScene().find("Joystick")->getComponent<Joystick>();
    EXPECT_EQ(joystick->enabled(), !c.expectGamepad);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamepadModeAtStart,
                         ::testing::Values(StartMode{"nothing", -1, false, false}, StartMode{"padOnly", -1, true, true},
                                           StartMode{"storedOn", 1, false, true},
                                           StartMode{"storedOffBeatsAPad", 0, true, false},
                                           StartMode{"storedTwoIsOff", 2, false, false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
