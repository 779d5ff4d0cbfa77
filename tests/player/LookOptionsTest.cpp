// The look as the options set it, read from the store when the match is made: the vertical look
// inverted, the gamepad's look speed, and the look finger on the left for a left-handed player.
#include <ostream>
#include <string>

#include "engine/settings/SettingsStore.hpp"
#include "harness/GameStateAccess.hpp"
#include "player/CharacterCamera.hpp"
#include "player/PlayerFixture.hpp"
#include "state/PadMap.hpp"
#include "state/SettingsKeys.hpp"

using namespace engine;

namespace {

struct LookCase {
    const char* name;
    bool storeKeys;  // false: nothing stored, as before the options existed
    int invert, padPercent, leftHanded;
    float lookX, stickX;  // where a first touch looks, and where one on the stick's side lands
    float pitchPerTenPixelsUp;  // degrees; positive looks down
    float padDegreesASecond;    // a full right stick at sensitivity 12
};
std::ostream& operator<<(std::ostream& o, const LookCase& c) { return o << c.name; }

struct LookOptions : vtest::PlayerTest, ::testing::WithParamInterface<LookCase> {
    LookOptions() {
        const LookCase& c = GetParam();
        if (!c.storeKeys) return;
        auto& store = h.engine.settings();
        store.setInt(keys::invertLook.name, c.invert);
        store.setInt(keys::padSensitivity.name, c.padPercent);
        store.setInt(keys::leftHanded.name, c.leftHanded);
    }
    void SetUp() override {
        PlayerTest::SetUp();
        h.step(5);
        giveControl();
    }
    game::CharacterCamera& look() { return *world.rig.look; }
};

TEST_P(LookOptions, TouchSideVerticalSenseAndPadSpeed) {
    const LookCase& c = GetParam();
    // The stick's side takes its finger and never looks.
    h.touchDown(8, c.stickX, 300);
    h.step();
    EXPECT_EQ(look().leftFingerId, 8);
    EXPECT_EQ(look().rightFingerId, -1);
    h.touchUp(8, c.stickX, 300);
    h.step();

    const float yaw0 = yawDegrees();
    h.touchDown(3, c.lookX, 400);
    h.step();
    ASSERT_EQ(look().rightFingerId, 3) << "a touch at x " << c.lookX << " does not look";
    h.touchMove(3, c.lookX + 10, 400);
    h.step();
    // Sideways is never inverted: right turns right in either hand.
    EXPECT_NEAR(yawDegrees() - yaw0, 2.0f, 0.01f);
    h.touchMove(3, c.lookX + 10, 410);
    h.step();
    EXPECT_NEAR(look().rotationY, c.pitchPerTenPixelsUp, 0.01f);
    h.touchUp(3, c.lookX + 10, 410);
    h.step();

    vtest::menu().MainMenu.isUsingGamepad = true;
    const float yaw1 = yawDegrees();
    const float pitch1 = look().rotationY;
    h.padAxis(static_cast<int>(PadAxis::RightX), 1.0f);
    h.step(60);
    EXPECT_NEAR(yawDegrees() - yaw1, c.padDegreesASecond, c.padDegreesASecond * 0.02f);
    h.padAxis(static_cast<int>(PadAxis::RightX), 0.0f);
    // Stick up: looks up, or down when inverted, at the same speed.
    h.padAxis(static_cast<int>(PadAxis::RightY), 1.0f);
    h.step(60);
    const float sign = c.pitchPerTenPixelsUp < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(look().rotationY - pitch1, sign * c.padDegreesASecond, c.padDegreesASecond * 0.02f);
}

// The window is 1280 wide: the split lies at 1280 / 1.85 = 691.9, mirrored at 588.1.
INSTANTIATE_TEST_SUITE_P(Options, LookOptions,
                         ::testing::Values(LookCase{"NothingStored", false, 0, 0, 0, 1000, 300, -2, 12},
                                           LookCase{"Defaults", true, 0, 100, 0, 1000, 300, -2, 12},
                                           LookCase{"Inverted", true, 1, 100, 0, 1000, 300, 2, 12},
                                           LookCase{"PadAtQuarter", true, 0, 25, 0, 1000, 300, -2, 3},
                                           LookCase{"PadAtTriple", true, 0, 300, 0, 1000, 300, -2, 36},
                                           LookCase{"LeftHanded", true, 0, 100, 1, 300, 1000, -2, 12},
                                           // Just either side of the mirrored line, 588.1.
                                           LookCase{"LeftHandedAtTheLine", true, 0, 100, 1, 587, 590, -2, 12},
                                           LookCase{"LeftHandedInverted", true, 1, 200, 1, 300, 1000, 2, 24}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
