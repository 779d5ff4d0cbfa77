// The Vantor's behaviour: waking, the teleport timer and its ladder, the fear meter's two terms,
// the jumpscare and the forced turn, the re-teleport, and where teleports land.
#include <cmath>

#include "engine/render/Camera.hpp"
#include "monster/ReteleportVolumes.hpp"
#include "monster/VantorFixture.hpp"
#include "harness/GameStateAccess.hpp"

using namespace engine;
using game::VantorAI;
using vtest::VantorTest;

namespace {

// Measured from +z towards +x in degrees: facing +z gives 0, +x gives 90, and facing away from +z
// gives 180 or -180, so callers compare its absolute value.
float yawOf(Vec3 f) { return std::atan2(f.x, f.z) * kRadToDeg; }

TEST_F(VantorTest, DormantBeforeTheFirstPageGainsNothingAndStaysPut) {
    ai().teleportCount = 1;  // even after a teleport, the sight term needs the Vantor awake
    placeVantor(0, 4);
    vtest::match().VantorAI.fear = 0.0f;
    h.stepSeconds(30);
    EXPECT_EQ(vtest::match().VantorAI.fear, 0.0f);
    EXPECT_TRUE(ai().canFear);  // the ray still runs and sees the player
    EXPECT_EQ(ai().teleportCount, 1);
    EXPECT_EQ(vantorPosition(), Vec3(0, 0, 4));
}

// One row per starting state of the timer. The row sets fear, the revive menu, the pause flag and
// the time already counted, then names the frame on which the teleport must come.
struct TimerCase {
    const char* name;
    float fear;
    bool reviveOpen;
    bool paused;
    float amountTime;
    int teleportsOnFrame;  ///< 1-based frame of the first teleport, 0 for none in four frames
};

class TeleportTimer : public VantorTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TeleportTimer, FiresOnlyPastTheTimeWithTheMeterLowAndNoOfferOpen) {
    const TimerCase& c = GetParam();
    vtest::match().VantorAI.canTeleport = true;  // no page: the creation values hold, 8 s between teleports
    vtest::match().Dead.reviveMenuEnabled = c.reviveOpen;
    vtest::match().GameMenu.isPaused = c.paused;
    ai().amountTime = c.amountTime;
    vtest::match().VantorAI.fear = c.fear;
    int firstFrame = 0;
    for (int frame = 1; frame <= 4 && firstFrame == 0; ++frame) {
        h.step(1, 0.25f);
        if (ai().teleportCount > 0) firstFrame = frame;
    }
    EXPECT_EQ(firstFrame, c.teleportsOnFrame);
    if (firstFrame) {
        EXPECT_EQ(ai().amountTime, 0.0f);
    } else if (c.paused) {
        EXPECT_EQ(ai().amountTime, c.amountTime);  // the timer stands still under the pause menu
    } else {
        EXPECT_EQ(ai().amountTime, c.amountTime + 1.0f);  // held back, but still counting
    }
}

// The meter allows a teleport at 0.2 and blocks it above. At 0.2001 frame 1 is blocked, one frame
// of recovery brings the meter under the line, and frame 2 fires; from 0.5 four frames of recovery
// are not enough. The paused row starts at 7.9 so that a single counted frame would carry it over
// 8.
INSTANTIATE_TEST_SUITE_P(
    Vantor, TeleportTimer,
    ::testing::Values(TimerCase{"EqualToTheTimeWaitsOneMoreFrame", 0.0f, false, false, 7.75f, 2},
                      TimerCase{"PastTheTime", 0.0f, false, false, 9.0f, 1},
                      TimerCase{"MeterAtTheLineGoes", 0.2f, false, false, 9.0f, 1},
                      TimerCase{"MeterJustAboveWaitsForRecovery", 0.2001f, false, false, 9.0f, 2},
                      TimerCase{"MeterHighHolds", 0.5f, false, false, 9.0f, 0},
                      TimerCase{"ReviveOfferHolds", 0.0f, true, false, 9.0f, 0},
                      TimerCase{"PausedStopsTheClock", 0.0f, false, true, 7.9f, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(VantorTest, LadderFollowsThePagesAndTheSixthKeepsTheFifthRow) {
    struct Row {
        int pages;
        VantorAI::Rung expected;
    } rows[] = {
        {0, {18, 28, 8, 21}},  {1, {18, 28, 22, 21}}, {2, {16, 25, 24, 19}}, {3, {12, 22, 18, 17}},
        {4, {8, 16, 16, 15}},  {5, {6, 12, 20, 12}},  {6, {6, 12, 20, 12}},  {7, {6, 12, 20, 12}},
    };
    for (const Row& r : rows) {
        vtest::match().PagesSystem.pagesCount = r.pages;
        h.step();
        EXPECT_EQ(ai().minTeleportDistance, r.expected.minTeleportDistance) << r.pages << " pages";
        EXPECT_EQ(ai().maxTeleportDistance, r.expected.maxTeleportDistance) << r.pages << " pages";
        EXPECT_EQ(ai().timeToTeleport, r.expected.timeToTeleport) << r.pages << " pages";
        EXPECT_EQ(ai().fearDistance, r.expected.fearDistance) << r.pages << " pages";
    }
}

TEST_F(VantorTest, FirstTeleportComesAboutTwentyTwoSecondsAfterTheFirstPage) {
    h.stepSeconds(5);  // time before the page does not count
    const double pageAt = h.engine.time().time;
    vtest::match().PagesSystem.pagesCount = 1;
    while (ai().teleportCount == 0 && h.engine.time().time - pageAt < 40) {
        vtest::match().VantorAI.canTeleport = true;  // as the pages do each frame while one is held
        h.step();
    }
    ASSERT_EQ(ai().teleportCount, 1);
    EXPECT_NEAR(h.engine.time().time - pageAt, 22.0, 2.0 / 60.0);
}

// The defaults describe the plain case: a long draw distance, one teleport done, not paused,
// effects on, nothing in between and a solid Vantor. A row spells out what it changes, and the
// members before it, since the rows are filled by position.
struct FearCase {
    const char* name;
    Vec3 vantorAt;
    float expected;  ///< added in one frame, before recovery
    int drawDistance = 100;
    int teleports = 1;
    bool paused = false;
    bool effects = true;
    bool trunkBetween = false;
    bool fearDistanceHere = false;  ///< fear distance set exactly to the Vantor's distance
    bool solid = true;
};

// The two terms have different conditions. The distance term needs a clear ray and a distance
// below the fear distance; the sight term needs the Vantor on screen and at least one teleport
// made.
class FearMeter : public VantorTest, public ::testing::WithParamInterface<FearCase> {};

TEST_P(FearMeter, OneFrameAddsTheDistanceAndSightTerms) {
    const FearCase& c = GetParam();
    vtest::match().VantorAI.canTeleport = true;
    vtest::match().GameMenu.drawDistanceValue = c.drawDistance;
    ai().teleportCount = c.teleports;
    vantor.root->getComponent<CapsuleCollider>()->setEnabled(c.solid);
    if (c.trunkBetween) post(0, c.vantorAt.z * 0.5f);
    placeVantor(c.vantorAt.x, c.vantorAt.z);
    if (c.fearDistanceHere) ai().fearDistance = ai().vantorDistance;
    vtest::match().GameMenu.isPaused = c.paused;
    vtest::match().Dead.canStaticEffect = c.effects;
    const float added = fearStep(0.3f) + ai().recoverFear;
    EXPECT_NEAR(added, c.expected, 1e-6f);
}

// The distance term is this value divided by the distance, at the difficulty the fixture sets. At
// 10 units it adds 0.0042 in a frame, or 0.0092 together with the sight term of 0.005. With the
// distance held at half a unit it peaks at 0.084.
constexpr float kNormal = 0.042f;
INSTANTIATE_TEST_SUITE_P(
    Vantor, FearMeter,
    ::testing::Values(
        FearCase{"InSightOnScreenAtTen", {0, 0, 10}, kNormal / 10 + 0.005f},
        FearCase{"InSightBehindThePlayer", {0, 0, -10}, kNormal / 10},
        FearCase{"OnScreenBeforeAnyTeleport", {0, 0, 10}, kNormal / 10, 100, 0},
        FearCase{"BeyondTheDrawDistance", {0, 0, 10}, 0.0f, 9},
        FearCase{"AtTheDrawDistanceExactly", {0, 0, 10}, kNormal / 10 + 0.005f, 10},
        FearCase{"AtTheFearDistanceExactly", {0, 0, 10}, 0.005f, 100, 1, false, true, false, true},
        FearCase{"TrunkBetweenBlocksBoth", {0, 0, 10}, 0.0f, 100, 1, false, true, true},
        FearCase{"PausedAddsNothing", {0, 0, 10}, 0.0f, 100, 1, true},
        FearCase{"EffectsOffAddNothing", {0, 0, 10}, 0.0f, 100, 1, false, false},
        // Standing on the player (its body all round the camera, so on screen too): the distance is
        // held at half a unit, not divided down to infinity.
        FearCase{"StandingOnThePlayer", {0, 0, -0.0001f}, kNormal / VantorAI::kMinFearDistance + 0.005f, 100, 1, false, true, false,
                 false, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(VantorTest, RecoveryRunsPausedAndDormantAndStopsAtZero) {
    struct Step {
        bool awake, paused;
        float from, to;
    } steps[] = {
        {false, false, 0.5f, 0.5f - ai().recoverFear},
        {true, true, 0.5f, 0.5f - ai().recoverFear},
        {false, false, 0.001f, 0.0f},
        {false, false, 0.0f, 0.0f},
    };
    placeVantor(0, -60);
    for (const Step& s : steps) {
        vtest::match().VantorAI.canTeleport = s.awake;
        vtest::match().GameMenu.isPaused = s.paused;
        vtest::match().VantorAI.fear = s.from;
        ai().amountTime = 0;
        h.step();
        EXPECT_FLOAT_EQ(vtest::match().VantorAI.fear, s.to) << "from " << s.from;
    }
}

TEST_F(VantorTest, AFullMeterIsHeldAtOne) {
    vtest::match().VantorAI.canTeleport = true;
    ai().teleportCount = 1;
    placeVantor(0, 3);
    for (int i = 0; i < 600 && vtest::match().VantorAI.fear < 1.0f; ++i) fearStep(vtest::match().VantorAI.fear);
    EXPECT_EQ(vtest::match().VantorAI.fear, 1.0f);
    fearStep(1.0f);
    EXPECT_EQ(vtest::match().VantorAI.fear, 1.0f);
}

// The distance is exact, because the test sets the nearest and farthest teleport distance to the
// same value and the distance draw then has no effect.
struct JumpscareCase {
    const char* name;
    float distance;
    float w;  ///< the second direction draw: 1 ahead of the player, 0 behind
    bool scares;
};

class Jumpscare : public VantorTest, public ::testing::WithParamInterface<JumpscareCase> {};

TEST_P(Jumpscare, PlaysWhenTheTeleportLandsCloseAndOnScreen) {
    const JumpscareCase& c = GetParam();
    ai().minTeleportDistance = ai().maxTeleportDistance = c.distance;
    queueDraws({0.5f, c.w, 0.0f});
    ai().teleport();
    h.step(2);  // 0.033 s: the check at 0.02 s has run
    EXPECT_EQ(ai().vantorDistance, c.distance);
    EXPECT_EQ(vantor.jumpscareAudio->isPlaying(), c.scares);
    EXPECT_EQ(ai().teleported, c.scares);
    h.stepSeconds(0.5);
    EXPECT_FALSE(ai().teleported);
}

// The limit of 15.2 counts as close and 15.21 does not. The last row is well within it but behind
// the player, so being near is not enough without being on screen.
INSTANTIATE_TEST_SUITE_P(Vantor, Jumpscare,
                         ::testing::Values(JumpscareCase{"CloseAhead", 6.0f, 1.0f, true},
                                           JumpscareCase{"AtTheLimitExactly", 15.2f, 1.0f, true},
                                           JumpscareCase{"JustBeyond", 15.21f, 1.0f, false},
                                           JumpscareCase{"CloseBehind", 6.0f, 0.0f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(VantorTest, TwoTeleportsWithinHalfASecondEndTheTurnWithTheFirst) {
    ai().minTeleportDistance = ai().maxTeleportDistance = 8.0f;
    queueDraws({0.5f, 1.0f, 0.0f});
    ai().teleport();
    h.stepSeconds(0.3);
    ASSERT_TRUE(ai().teleported);
    queueDraws({0.6f, 1.0f, 0.0f});
    ai().teleport();
    h.stepSeconds(0.25);  // 0.55 s after the first: its end clears the flag the second set
    EXPECT_FALSE(ai().teleported);
    EXPECT_EQ(ai().teleportCount, 2);
}

TEST_F(VantorTest, ForcedTurnFacesTheVantorInASixthOfASecondFromFacingAway) {
    // A second camera keeps the Vantor on screen while the player faces away from it.
    auto& watcher = h.engine.scenes().activeScene().createObject("Watcher");
    watcher.transform().setPosition({0, 1.6f, -1});
    watcher.addComponent<Camera>();
    player.body->transform().setRotation(angleAxis(180, {0, 1, 0}));
    ai().minTeleportDistance = ai().maxTeleportDistance = 8.0f;
    queueDraws({0.5f, 1.0f, 0.0f});
    ai().teleport();
    h.step(2);
    ASSERT_TRUE(ai().teleported);
    const double start = h.engine.time().time;
    while (std::abs(yawOf(player.body->transform().forward())) > 0.01f && h.engine.time().time - start < 0.5) h.step();
    EXPECT_NEAR(h.engine.time().time - start, 0.16, 1.5 / 60.0);
    EXPECT_NEAR(player.body->transform().forward().y, 0.0f, 1e-5f);  // turned about the vertical only
}

TEST_F(VantorTest, VantorFacesThePlayerWithoutTilting) {
    player.body->transform().setPosition({3, 1.5f, 2});  // on a rise, above the Vantor
    placeVantor(-4, 9);
    Vec3 f = vantor.root->transform().forward();
    // The expected direction leaves height out: from (-4, 9) to (3, 2) is (7, 0, -7), or about
    // (0.707, 0, -0.707). Aiming at the raised body itself would give the forward vector an upward
    // part and fail the check on f.y.
    Vec3 toPlayer = glm::normalize(Vec3(3 - -4, 0, 2 - 9));
    EXPECT_NEAR(glm::dot(f, toPlayer), 1.0f, 1e-5f);
    EXPECT_NEAR(f.y, 0.0f, 1e-6f);
}

TEST_F(VantorTest, TeleportsLandWithinTheirDistanceAtHeightZeroOverManyDraws) {
    ai().random = nullptr;  // the game's own draws
    player.body->transform().setPosition({5, 0.8f, -3});
    for (int pages = 0; pages <= 5; ++pages) {
        vtest::match().PagesSystem.pagesCount = pages;
        h.step();
        float nearest = 1e9f, farthest = 0;
        for (int i = 0; i < 2000; ++i) {
            ai().teleport();
            Vec3 p = vantorPosition();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
            ASSERT_EQ(p.y, 0.0f);
            float r = glm::length(Vec2(p.x - 5, p.z + 3));
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
        }
        EXPECT_GE(nearest, ai().minTeleportDistance - 1e-3f) << pages << " pages";
        EXPECT_LE(farthest, ai().maxTeleportDistance + 1e-3f) << pages << " pages";
        EXPECT_LT(nearest, ai().minTeleportDistance + 0.5f) << pages << " pages";
        EXPECT_GT(farthest, ai().maxTeleportDistance - 0.5f) << pages << " pages";
    }
}

TEST_F(VantorTest, ADrawAtTheSquaresCentreIsDrawnAgainNotNormalised) {
    ai().minTeleportDistance = ai().maxTeleportDistance = 10.0f;
    struct Case {
        std::vector<float> draws;
        Vec3 expected;
    } cases[] = {
        {{0.5f, 0.5f, 1.0f, 0.5f, 0.0f}, {10, 0, 0}},            // the centre, then due +x
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f}, {0, 0, -10}},  // twice, then due -z
        {{0.0f, 0.0f, 0.0f}, {-7.0710678f, 0, -7.0710678f}},      // a corner: 45 degrees
    };
    for (const Case& c : cases) {
        draws.clear();
        queueDraws(c.draws);
        ai().teleport();
        Vec3 p = vantorPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
        EXPECT_TRUE(draws.empty());
    }
}

class Reteleport : public VantorTest {
protected:
    // Has to happen in the constructor, since SetUp loads the scene and the Vantor is built from
    // the list as it stands then. The volume covers x -2 to 2 and z 6 to 10, so a landing 8 units
    // straight ahead is at its centre.
    Reteleport() { volumes.push_back({{0, 1.5f, 8}, {4, 4, 4}, 0}); }
};

TEST_F(Reteleport, LandingInAVolumeHidesTheBodySendsItAwayAndPlaysNoJumpscare) {
    h.step(2);
    EXPECT_EQ(vantor.volumeWatch->awakeCount(), 0u);  // asleep while the Vantor stands still
    ai().minTeleportDistance = ai().maxTeleportDistance = 8.0f;
    // Into the volume ahead, then (the re-teleport) out to the right.
    queueDraws({0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f});
    ai().teleport();
    h.step();
    EXPECT_EQ(ai().teleportCount, 2);
    EXPECT_EQ(vantorPosition(), Vec3(8, 0, 0));
    EXPECT_FALSE(vantor.body->enabled());
    EXPECT_FALSE(vantor.glow->enabled());  // no eyes in the dark where the body is not
    h.step(2);  // the check of 0.02 s, while the body is still hidden
    EXPECT_FALSE(vantor.jumpscareAudio->isPlaying());
    EXPECT_FALSE(ai().teleported);
    EXPECT_FALSE(vantor.glow->enabled());
    h.stepSeconds(0.05);
    EXPECT_TRUE(vantor.body->enabled());
    h.step();
    EXPECT_TRUE(vantor.glow->enabled());
    EXPECT_EQ(ai().teleportCount, 2);
    EXPECT_EQ(vantor.volumeWatch->awakeCount(), 0u);
}

TEST_F(Reteleport, ALandingInTheSameVolumeAgainIsCaughtAgain) {
    ai().minTeleportDistance = ai().maxTeleportDistance = 8.0f;
    queueDraws({0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f});
    ai().teleport();
    h.step(8);
    EXPECT_EQ(ai().teleportCount, 4);
    EXPECT_EQ(vantorPosition(), Vec3(8, 0, 0));
    h.stepSeconds(0.1);
    EXPECT_TRUE(vantor.body->enabled());
}

TEST_F(Reteleport, OnlyTheVantorIsSentAway) {
    ai().minTeleportDistance = ai().maxTeleportDistance = 30.0f;
    // Something else stands in the place while the Vantor lands far from it.
    auto& stranger = h.engine.scenes().activeScene().createObject("Stranger");
    stranger.addComponent<CapsuleCollider>();
    stranger.transform().setPosition({0, 1, 8});
    queueDraws({1.0f, 0.5f, 0.0f});
    ai().teleport();
    h.step(3);
    EXPECT_EQ(ai().teleportCount, 1);
    EXPECT_EQ(vantorPosition(), Vec3(30, 0, 0));
    EXPECT_TRUE(vantor.body->enabled());
}

TEST_F(Reteleport, OnlyThePlacesTheBodyComesNearAreLookedAtAndOnlyInTheFrameOfTheLanding) {
    ai().minTeleportDistance = ai().maxTeleportDistance = 5.8f;
    queueDraws({0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.0f});
    ai().teleport();  // to (0, 5.8): its body reaches into the place's near side, at z 6
    EXPECT_EQ(vantor.volumeWatch->awakeCount(), 0u);
    h.step();
    EXPECT_EQ(ai().teleportCount, 2);
    EXPECT_EQ(vantor.volumeWatch->awakeCount(), 1u);
    h.step();
    EXPECT_EQ(vantor.volumeWatch->awakeCount(), 0u);
}


// Two places side by side, overlapping between x 1 and 2, for landings in one, in both and beside them.
class ReteleportTiming : public VantorTest {
protected:
    ReteleportTiming() {
        volumes.push_back({{0, 1.5f, 8}, {4, 4, 4}, 0});
        volumes.push_back({{3, 1.5f, 8}, {4, 4, 4}, 0});
    }
    /// Each frame: the teleports so far, where the Vantor stands (to the centimetre), and B while its
    /// body is hidden.
    std::string trace(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            h.step();
            const Vec3 p = vantorPosition();
            char line[64];
            std::snprintf(line, sizeof line, "%d:%.2f,%.2f%s ", ai().teleportCount, p.x, p.z,
                          vantor.body->enabled() ? "" : "B");
            out += line;
        }
        return out;
    }
};

TEST_F(ReteleportTiming, EachLandingIsLookedAtInItsOwnFrameAndEachPlaceItStandsInSendsItAwayOnce) {
    h.step(2);
    ai().minTeleportDistance = 0.0f;
    ai().maxTeleportDistance = 10.0f;
    const std::vector<float> inBoth{0.59375f, 1.0f, 0.81394f}, inFirst{0.5f, 1.0f, 0.8f}, out{1.0f, 0.5f, 0.8f},
        nearMiss{0.5f, 1.0f, 0.572f};
    auto queue = [&](std::initializer_list<std::vector<float>> landings) {
        std::vector<float> all;
        for (const auto& l : landings) all.insert(all.end(), l.begin(), l.end());
        queueDraws(all);
    };
    // Into both places: sent away once for each, the second time from where the first sent it.
    queue({inBoth, inFirst, out});
    ai().teleport();
    EXPECT_EQ(trace(5), "3:8.00,0.00B 3:8.00,0.00B 3:8.00,0.00B 3:8.00,0.00 3:8.00,0.00 ");
    // Beside the first place, within a hair of it: looked at, not sent away; a teleport in the frame
    // after that look waits a frame more to be looked at.
    queue({nearMiss});
    ai().teleport();
    EXPECT_EQ(trace(1), "4:0.00,5.72 ");
    queue({inFirst, out});
    ai().teleport();
    EXPECT_EQ(trace(6), "5:0.00,8.00 6:8.00,0.00B 6:8.00,0.00B 6:8.00,0.00B 6:8.00,0.00 6:8.00,0.00 ");
    // Into the first place again and again: caught each time, every other frame. The first hiding's
    // end shows the body for a frame and ends the second's; the third hides it again.
    queue({inFirst, inFirst, inFirst, out});
    ai().teleport();
    EXPECT_EQ(trace(9), "8:0.00,8.00B 8:0.00,8.00B 9:0.00,8.00B 9:0.00,8.00 10:8.00,0.00B 10:8.00,0.00B "
                        "10:8.00,0.00B 10:8.00,0.00 10:8.00,0.00 ");
}

}  // namespace
