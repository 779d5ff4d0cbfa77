// The hunt's sounds against the meter and the teleports they follow, on the bare test ground.
#include <gtest/gtest.h>

#include <vector>

#include "engine/settings/SettingsStore.hpp"
#include "harness/GameStateAccess.hpp"
#include "monster/DreadSound.hpp"
#include "monster/VantorFixture.hpp"

namespace {

using game::DreadSound;

struct DreadTest : vtest::VantorTest {
    DreadSound& dread() { return *vantor.dread; }
    /// Holds the meter at `fear` for `seconds` (the Vantor, far and unseen, would let it sink).
    void holdFear(float fear, double seconds) {
        const double end = h.engine.time().time + seconds;
        while (h.engine.time().time < end) {
            vtest::match().VantorAI.fear = fear;
            h.step();
        }
    }
};

TEST_F(DreadTest, TheHeartbeatQuickensAndSwellsWithTheMeterFromItsLine) {
    struct Row {
        float fear;
        int beatsInTenSeconds;  // 0: none
    };
    // Music at the settings' default of 4 scales every level by 0.4.
    const float music = 0.4f;
    float lastVolume = 0.0f;
    int lastBeats = 0;
    int heardStarts = 0;
    dread().heard = [&](DreadSound::Cue cue) { heardStarts += cue == DreadSound::Cue::Heartbeat; };
    for (const Row& row : {Row{0.0f, 0}, Row{0.29f, 0}, Row{0.31f, 10}, Row{0.5f, 14}, Row{0.9f, 23}, Row{1.0f, 25}}) {
        SCOPED_TRACE(row.fear);
        holdFear(0.0f, 1.0);  // whatever beat was under way rings out
        vantor.dread->heartbeatAudio->setVolume(0.0f);
        const int before = dread().beatsPlayed();
        holdFear(row.fear, 10.0);
        const int beats = dread().beatsPlayed() - before;
        const float bpm = DreadSound::beatsPerMinute(row.fear);
        if (row.beatsInTenSeconds == 0) {
            EXPECT_EQ(beats, 0);
            continue;
        }
        // The first beat comes at once, then one every 60 / bpm seconds.
        EXPECT_NEAR(beats, 1 + static_cast<int>(10.0f * bpm / 60.0f - 1e-3f), 1);
        EXPECT_NEAR(beats, row.beatsInTenSeconds, 1);
        EXPECT_GT(beats, lastBeats);
        const float volume = vantor.dread->heartbeatAudio->volume();
        // The Vantor's recovery takes a step off the meter each frame before the heart reads it.
        EXPECT_NEAR(volume, DreadSound::heartLevel(row.fear) * music, 0.005f);
        EXPECT_GT(volume, lastVolume) << "no louder than at a lower fear";
        lastBeats = beats;
        lastVolume = volume;
    }
    // Told once per stretch over the line, not at every beat: four stretches, four starts.
    EXPECT_EQ(heardStarts, 4);
    // Dead, the heart is silent at any meter: the jumpscare has the player's ears.
    vtest::match().Dead.isDead = true;
    const int before = dread().beatsPlayed();
    holdFear(1.0f, 3.0);
    EXPECT_EQ(dread().beatsPlayed(), before);
    EXPECT_FALSE(vantor.dread->heartbeatAudio->isPlaying());
}

TEST_F(DreadTest, TheStingPlaysOnceAtTheFirstSightAfterEachTeleport) {
    vtest::match().VantorAI.canTeleport = true;  // as the pages do each frame while one is held
    auto hunt = [&](double seconds) {
        const double end = h.engine.time().time + seconds;
        while (h.engine.time().time < end) {
            vtest::match().VantorAI.canTeleport = true;
            ai().amountTime = 0;  // no teleport of its own meanwhile
            h.step();
        }
    };
    int told = 0;
    dread().heard = [&](DreadSound::Cue cue) { told += cue == DreadSound::Cue::Sting; };
    // In full view before the first teleport: the hunt has not begun, no sting.
    placeVantor(0, 20);
    hunt(2.0);
    ASSERT_TRUE(vantor.body->isVisible());
    EXPECT_EQ(dread().stingsPlayed(), 0);

    struct Row {
        const char* what;
        float x, z;     // where the Vantor stands after the teleport
        int stingsAfter;
    };
    // Teleports land it where the draws say; the test then stands it where the row says, before a frame
    // has drawn it, so whether it is seen is the row's.
    for (const Row& row : {Row{"ahead, in view", 0, 16, 1}, Row{"ahead again after a second teleport", 2, 14, 2},
                           Row{"behind, out of view", 0, -16, 2}}) {
        SCOPED_TRACE(row.what);
        ai().teleport();
        ai().teleported = false;  // the forced turn would bring it into view; the row decides
        vantor.root->transform().setPosition({row.x, 0, row.z});
        hunt(3.0);
        EXPECT_EQ(dread().stingsPlayed(), row.stingsAfter) << "still in view for 3 s: once, not each frame";
    }
    // The one seen from behind: its sting waits for the player to turn to it, and comes once.
    vantor.root->transform().setPosition({0, 0, 16});
    hunt(2.0);
    EXPECT_EQ(dread().stingsPlayed(), 3);
    EXPECT_EQ(told, 3) << "a sting not told to whoever captions it";
    EXPECT_TRUE(vantor.dread->stingAudio->isPlaying());
}

TEST_F(DreadTest, ThePresenceGrowsAsTheVantorComesCloserAndIsSilentBeforeTheHunt) {
    placeVantor(0, 60);
    h.stepSeconds(3.0);
    EXPECT_FALSE(vantor.dread->presenceAudio->isPlaying()) << "heard before the first page";
    float last = 0.0f;
    for (float z : {60.0f, 40.0f, 25.0f, 12.0f}) {
        SCOPED_TRACE(z);
        vantor.root->transform().setPosition({0, 0, z});
        const double end = h.engine.time().time + 6.0;
        while (h.engine.time().time < end) {
            vtest::match().VantorAI.canTeleport = true;
            ai().amountTime = 0;
            h.step();
        }
        const float v = vantor.dread->presenceAudio->volume();
        EXPECT_TRUE(vantor.dread->presenceAudio->isPlaying());
        EXPECT_GT(v, last);
        last = v;
    }
}

// Its nearness is told for whoever reads it on screen: once as it comes within reach, not again while it
// lingers about the edge of it, again once it has gone far and come back; and at any music volume.
TEST_F(DreadTest, ItsNearnessIsToldOnceAsItComesWithinReachAndAgainOnlyAfterItWentFar) {
    int near = 0, presence = 0;
    dread().heard = [&](DreadSound::Cue cue) {
        near += cue == DreadSound::Cue::Near;
        presence += cue == DreadSound::Cue::Presence;
    };
    struct Row {
        float z;
        int toldAfter;
    };
    // Each row stands it there for six seconds, time enough for the presence to settle.
    const Row rows[] = {
        {40, 0},  // far: faint
        {15, 1},  // within reach
        {12, 1},  // still within it
        {27, 1},  // at the edge, where the swell has not sunk under half: not news again
        {15, 1},
        {40, 1},  // far: sunk under half
        {18, 2},  // and back
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.z);
        vantor.root->transform().setPosition({0, 0, row.z});
        const double end = h.engine.time().time + 6.0;
        while (h.engine.time().time < end) {
            vtest::match().VantorAI.canTeleport = true;
            ai().amountTime = 0;
            h.step();
        }
        EXPECT_EQ(near, row.toldAfter);
    }
    EXPECT_EQ(presence, 1) << "the hunt's start is told once";
}

struct SilentDreadTest : DreadTest {
    SilentDreadTest() { h.engine.settings().setInt("musicVolume", 0); }
};

TEST_F(SilentDreadTest, WithTheMusicOffItsPresenceAndNearnessAreStillTold) {
    std::vector<DreadSound::Cue> told;
    dread().heard = [&](DreadSound::Cue cue) { told.push_back(cue); };
    vantor.root->transform().setPosition({0, 0, 12});
    const double end = h.engine.time().time + 4.0;
    while (h.engine.time().time < end) {
        vtest::match().VantorAI.canTeleport = true;
        ai().amountTime = 0;
        h.step();
    }
    EXPECT_EQ(vantor.dread->presenceAudio->volume(), 0.0f) << "heard with the music off";
    const std::vector<DreadSound::Cue> want{DreadSound::Cue::Presence, DreadSound::Cue::Near};
    EXPECT_EQ(told, want);
}

}  // namespace
