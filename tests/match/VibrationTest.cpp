// What the match asks of the device's vibration, through the test device: a short pulse at each page,
// a strong one at the jumpscare of each death, a faint beat on each of the heard heart's beats while the
// fear is high; nothing when the player turned it off. The harness has no sound device, as a phone
// whose audio failed to start has none.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Vibration.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "harness/GameStateAccess.hpp"
#include "match/Dead.hpp"
#include "match/GameMenu.hpp"
#include "match/MatchFixture.hpp"
#include "match/MatchVibration.hpp"
#include "match/PagesSystem.hpp"
#include "state/SettingsKeys.hpp"

namespace {

using Pulse = game::MatchVibration::Pulse;

struct VibrationCase {
    const char* name;
    int stored;  // the vibration key; -1 nothing stored
    bool vibrates;
};
std::ostream& operator<<(std::ostream& o, const VibrationCase& c) { return o << c.name; }

struct Vibration : vtest::MatchTest, ::testing::WithParamInterface<VibrationCase> {
    Vibration() {
        h.engine.provide<engine::Vibration>(device);
        if (GetParam().stored >= 0) h.engine.settings().setInt(keys::vibration.name, GetParam().stored);
    }
    /// The pulses asked since the last call.
    std::vector<engine::RecordingVibration::Pulse> taken() {
        auto out = device.pulses;
        device.pulses.clear();
        return out;
    }
    /// Holds the fear at `fear` for `seconds` of frames, as a Vantor in sight would.
    void holdFear(float fear, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            vtest::match().VantorAI.fear = fear;
            h.step();
        }
    }
    engine::RecordingVibration device;
};

void expectPulses(const std::vector<engine::RecordingVibration::Pulse>& got, std::size_t count, Pulse kind) {
    ASSERT_EQ(got.size(), count);
    for (const auto& p : got) {
        EXPECT_FLOAT_EQ(p.strength, kind.strength);
        EXPECT_FLOAT_EQ(p.seconds, kind.seconds);
    }
}

TEST_P(Vibration, APageAShortPulseTheJumpscareAStrongOneHighFearAHeartbeat) {
    const bool on = GetParam().vibrates;
    h.step(5);
    EXPECT_TRUE(taken().empty()) << "the match's start vibrates";

    // A page picked up by its button.
    for (int n = 1; n <= 3 && !world.pages.system->isAimingPage(); ++n) faceFirstSpot(n);
    ASSERT_TRUE(world.pages.system->isAimingPage());
    tap(*world.pages.pickupButton->getComponent<engine::Button>());
    ASSERT_EQ(vtest::match().PagesSystem.pagesCount, 1);
    h.step(10);
    expectPulses(taken(), on ? 1 : 0, game::MatchVibration::kPage);

    // Fear below the high mark: the heart is heard, not felt. Above it, one pulse per heard beat, as
    // many near full fear (150 a minute) as at 0.8, quicker as the heart quickens.
    int struck = world.dread->beatsStruck();
    holdFear(0.5f, 3.0);
    EXPECT_GT(world.dread->beatsStruck(), struck) << "no heard heartbeat at 0.5";
    EXPECT_TRUE(taken().empty()) << "the heart is felt below high fear";
    struck = world.dread->beatsStruck();
    holdFear(0.8f, 3.0);
    const int heardAt08 = world.dread->beatsStruck() - struck;
    EXPECT_GE(heardAt08, 5);
    expectPulses(taken(), on ? static_cast<std::size_t>(heardAt08) : 0, game::MatchVibration::kHeartbeat);
    // Calm, under the heart's line: the next stretch starts with a beat at once.
    holdFear(0.2f, 0.5);
    EXPECT_TRUE(taken().empty()) << "felt while calm";
    struck = world.dread->beatsStruck();
    holdFear(0.99f, 3.0);
    const int heardAt099 = world.dread->beatsStruck() - struck;
    EXPECT_GT(heardAt099, heardAt08);
    expectPulses(taken(), on ? static_cast<std::size_t>(heardAt099) : 0, game::MatchVibration::kHeartbeat);

    // The pause stops the heart's beat with the match.
    world.player.pause.menu->onPauseButton();
    h.stepSeconds(0.2);
    ASSERT_TRUE(vtest::match().GameMenu.isPaused);
    taken();
    struck = world.dread->beatsStruck();
    holdFear(0.9f, 3.0);
    ASSERT_GT(world.dread->beatsStruck(), struck) << "no beat struck while paused: nothing here to be felt";
    EXPECT_TRUE(taken().empty()) << "beats while paused";
    world.player.pause.menu->continueButton();
    h.stepSeconds(0.2);
    taken();

    // The meter full: death, and the jumpscare's picture; one strong pulse, then no heartbeat under it.
    vtest::match().VantorAI.fear = 1.0f;
    h.step();
    ASSERT_TRUE(vtest::match().Dead.isDead);
    h.stepSeconds(game::Dead::reviveMenuDelay - 0.2);
    expectPulses(taken(), on ? 1 : 0, game::MatchVibration::kJumpscare);
}

// The default vibrates: a phone game's usual; the switch in the options turns it off.
INSTANTIATE_TEST_SUITE_P(Options, Vibration,
                         ::testing::Values(VibrationCase{"NothingStored", -1, true}, VibrationCase{"On", 1, true},
                                           VibrationCase{"Off", 0, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The felt beat lands on the heard one, frame for frame, as the fear climbs from calm to nearly full
// and sinks again: a pulse in each frame the heart strikes a beat at or above the high mark, and in no
// other. The same with the music at 0 (the beat is struck, silent) and with no heartbeat source at all.
struct HeartbeatCase {
    const char* name;
    int music;  // the music key; -1 the default
    bool source;
};
std::ostream& operator<<(std::ostream& o, const HeartbeatCase& c) { return o << c.name; }

struct FeltHeartbeat : vtest::MatchTest, ::testing::WithParamInterface<HeartbeatCase> {
    FeltHeartbeat() {
        h.engine.provide<engine::Vibration>(device);
        if (GetParam().music >= 0) h.engine.settings().setInt(keys::musicVolume.name, GetParam().music);
    }
    engine::RecordingVibration device;
};

TEST_P(FeltHeartbeat, EachPulseLandsInTheFrameOfAHeardBeatOverAFearRamp) {
    if (!GetParam().source) world.dread->heartbeatAudio = nullptr;
    h.step(5);
    device.pulses.clear();
    const int frames = 60 * 16;
    int felt = 0, heardBelow = 0;
    for (int f = 0; f < frames; ++f) {
        // Up to 0.99 over ten seconds, then down to 0.3 over six.
        const float fear = f < 600 ? 0.99f * static_cast<float>(f) / 600.0f
                                   : 0.99f - 0.69f * static_cast<float>(f - 600) / 360.0f;
        vtest::match().VantorAI.fear = fear;
        const int before = world.dread->beatsStruck();
        h.step();
        const int struck = world.dread->beatsStruck() - before;
        ASSERT_LE(struck, 1) << "frame " << f;
        const bool high = struck == 1 && fear >= game::MatchVibration::kHighFear;
        ASSERT_EQ(device.pulses.size(), high ? 1u : 0u) << "frame " << f << " fear " << fear << " beats " << struck;
        for (const auto& p : device.pulses) EXPECT_FLOAT_EQ(p.strength, game::MatchVibration::kHeartbeat.strength);
        felt += high;
        heardBelow += struck == 1 && !high;
        device.pulses.clear();
    }
    EXPECT_GT(felt, 10) << "the high stretch is felt";
    EXPECT_GT(heardBelow, 5) << "the low stretch is heard";
    ASSERT_FALSE(vtest::match().Dead.isDead);
}

INSTANTIATE_TEST_SUITE_P(Sound, FeltHeartbeat,
                         ::testing::Values(HeartbeatCase{"MusicDefault", -1, true}, HeartbeatCase{"MusicOff", 0, true},
                                           HeartbeatCase{"NoHeartbeatSource", -1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// Without a device (a desktop build with none provided, the tests' own engines) the match plays on.
struct NoVibrationDevice : vtest::MatchTest {};

TEST_F(NoVibrationDevice, WithNoVibrationDeviceTheMatchPlaysAndDiesAsBefore) {
    ASSERT_EQ(h.engine.tryService<engine::Vibration>(), nullptr);
    for (int i = 0; i < 120; ++i) {
        vtest::match().VantorAI.fear = 0.9f;
        h.step();
    }
    vtest::match().VantorAI.fear = 1.0f;
    h.step();
    EXPECT_TRUE(vtest::match().Dead.isDead);
}

}  // namespace
