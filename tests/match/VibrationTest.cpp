// What the match asks of the device's vibration, through the test device: a short pulse at each page,
// a strong one at the jumpscare of each death, a faint beat while the fear is high, quicker as it rises;
// nothing when the player turned it off.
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

    // Fear below the high mark: still. At 0.8 a beat every 0.675 s; near full every 0.46 s.
    holdFear(0.5f, 3.0);
    EXPECT_TRUE(taken().empty()) << "the heart is felt below high fear";
    holdFear(0.8f, 3.0);
    expectPulses(taken(), on ? 4 : 0, game::MatchVibration::kHeartbeat);
    // A calm moment starts the beat afresh.
    holdFear(0.3f, 0.5);
    holdFear(0.99f, 3.0);
    expectPulses(taken(), on ? 6 : 0, game::MatchVibration::kHeartbeat);

    // The pause stops the heart's beat with the match.
    world.player.pause.menu->onPauseButton();
    h.stepSeconds(0.2);
    ASSERT_TRUE(vtest::match().GameMenu.isPaused);
    taken();
    holdFear(0.9f, 3.0);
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
