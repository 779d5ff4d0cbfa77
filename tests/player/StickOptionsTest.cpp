// The on-screen stick as the options set it when the match is made: its dead zone, and the floating
// stick, whose centre comes down where the thumb lands, in either hand.
#include <cmath>
#include <ostream>
#include <string>

#include "engine/settings/SettingsStore.hpp"
#include "player/PlayerFixture.hpp"
#include "state/SettingsKeys.hpp"

using namespace engine;

namespace {

struct DeadZoneCase {
    const char* name;
    int storedPercent;  // -1: nothing stored
    float push;         // the finger's offset, in radii, straight ahead
    bool walks;
};
std::ostream& operator<<(std::ostream& o, const DeadZoneCase& c) { return o << c.name; }

struct StickDeadZone : vtest::PlayerTest, ::testing::WithParamInterface<DeadZoneCase> {
    StickDeadZone() {
        if (GetParam().storedPercent >= 0) h.engine.settings().setInt(keys::stickDeadZone.name, GetParam().storedPercent);
    }
};

TEST_P(StickDeadZone, APushInsideItStandsStillAndOneBeyondWalks) {
    h.step(5);
    giveControl();
    const Vec3 start = position();
    holdJoystick({0, GetParam().push});
    h.step(30);
    const float moved = glm::length(position() - start);
    if (GetParam().walks)
        EXPECT_GT(moved, 0.01f);
    else
        EXPECT_LT(moved, 1e-3f) << "walked inside the dead zone";
}

INSTANTIATE_TEST_SUITE_P(Options, StickDeadZone,
                         ::testing::Values(DeadZoneCase{"NothingStoredInside", -1, 0.05f, false},
                                           DeadZoneCase{"NothingStoredBeyond", -1, 0.15f, true},
                                           DeadZoneCase{"QuarterInside", 25, 0.2f, false},
                                           DeadZoneCase{"QuarterBeyond", 25, 0.3f, true},
                                           DeadZoneCase{"NoneAtAll", 0, 0.03f, true},
                                           DeadZoneCase{"FortyInside", 40, 0.35f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct FloatCase {
    const char* name;
    bool floating, leftHanded;
};
std::ostream& operator<<(std::ostream& o, const FloatCase& c) { return o << c.name; }

struct FloatingStick : vtest::PlayerTest, ::testing::WithParamInterface<FloatCase> {
    FloatingStick() {
        auto& store = h.engine.settings();
        store.setInt(keys::floatingStick.name, GetParam().floating ? 1 : 0);
        store.setInt(keys::leftHanded.name, GetParam().leftHanded ? 1 : 0);
    }
};

TEST_P(FloatingStick, AThumbLandingAwayFromTheStickStandsStillUntilItPushes) {
    h.step(5);
    giveControl();
    Joystick& stick = *world.rig.hud.joystick;
    // The window is 1280 x 720 and the HUD's canvas 1080 units high: the stick's place is (290, 270)
    // units from its bottom corner, its radius 160 units. A thumb comes down 150 units towards the
    // middle of the window and 100 up from there, where a player's thumb rests, not on the centre.
    const float unit = 720.0f / 1080.0f;
    const float side = GetParam().leftHanded ? -1.0f : 1.0f;
    const float restX = GetParam().leftHanded ? 1280.0f - 290 * unit : 290 * unit;
    const Vec2 landing{restX + side * 150 * unit, 370 * unit};
    const float radius = 160 * unit;
    EXPECT_NEAR(stick.baseCenter().x, restX, 0.5f) << "the stick rests at its fixed place";
    EXPECT_NEAR(stick.baseCenter().y, 270 * unit, 0.5f);

    const Vec3 start = position();
    h.touchDown(1, landing.x, landing.y);
    h.step(20);
    if (!GetParam().floating) {
        // The fixed stick reads the landing as a push towards it.
        EXPECT_GT(glm::length(stick.value()), 0.5f);
        EXPECT_GT(glm::length(position() - start), 0.05f);
        return;
    }
    EXPECT_EQ(stick.value(), Vec2(0)) << "the landing point is the stick's centre";
    EXPECT_LT(glm::length(position() - start), 1e-3f) << "walked before the thumb pushed";
    EXPECT_NEAR(stick.baseCenter().x, landing.x, 1e-3f);
    // A push straight up from where it landed walks straight ahead.
    h.touchMove(1, landing.x, landing.y + radius);
    h.step(30);
    EXPECT_NEAR(stick.vertical(), 1.0f, 1e-4f);
    EXPECT_NEAR(stick.horizontal(), 0.0f, 1e-4f);
    const Vec3 walked = position() - start;
    EXPECT_GT(glm::length(walked), 0.5f);
    h.touchUp(1, landing.x, landing.y + radius);
    h.step();
    EXPECT_NEAR(stick.baseCenter().x, restX, 0.5f) << "back to its place once the thumb lifts";
}

INSTANTIATE_TEST_SUITE_P(Options, FloatingStick,
                         ::testing::Values(FloatCase{"FixedRightHand", false, false}, FloatCase{"FixedLeftHand", false, true},
                                           FloatCase{"FloatingRightHand", true, false},
                                           FloatCase{"FloatingLeftHand", true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
