// The game's sound while the built-in network's card is up, through the memory audio device, as a
// player's ears take it: the game held to silence, and the card's own short, quiet sound over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Scenes.hpp"
#include "engine/ads/BuiltInAdNetwork.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/GameHarness.hpp"
#include "harness/Listening.hpp"

namespace {

using Level = vtest::SoundLevel;

// Runs the whole game with drawing off and its sound sent to a loopback device, so listen() can
// measure the level the game really puts out.
class AdSound : public ::testing::Test {
protected:
    // Static because it supplies a constructor argument for h, before the fixture itself is
    // complete.
    static engine::SystemsOptions withMemoryDevice() {
        engine::SystemsOptions o;
        o.draw = false;
        o.audio.backend = engine::AudioBackend::Loopback;
        return o;
    }
    vtest::GameHarness h{content::gameScenes(), 1280, 720, withMemoryDevice()};
    engine::BuiltInAdNetwork& net() { return h.systems.adNetwork; }
    Level listen(double seconds) { return vtest::listen(h, seconds); }
};

TEST_F(AdSound, TheCardPlaysItsOwnQuietSoundOverTheHeldGame) {
    // Without a device the measured levels would say nothing about the card, so the test is
    // skipped instead of failed.
    if (!h.systems.audio->hasOutput()) GTEST_SKIP() << "no memory audio device: " << h.systems.audio->outputName();
    h.engine.settings().setInt("musicVolume", 10);
    h.load(content::kMainMenu);
    const Level music = listen(3.0);
    // This must hold before a card goes up: with silent music, the later check for silence would
    // pass without proving anything.
    ASSERT_GT(music.rms, 0.01) << "the menu's music is what the card must hold";

    // The second round shows that the sound plays again on a later card, and that the first one
    // gave the music back.
    for (int card = 0; card < 2; ++card) {
        SCOPED_TRACE(card);
        net().setReady(true);
        net().show("rewardedVideo", engine::AdIntent::Rewarded);
        ASSERT_TRUE(net().isShowing());
        const Level chime = listen(0.8);
        // The level of this stretch is thrown away: it lets the chime fade, so the next two
        // seconds can be held to exact silence.
        listen(0.6);  // its last ring
        const Level after = listen(2.0);
        // The floor of 1e-9 keeps log10 away from zero, so full silence prints as -180 dBFS. The
        // music needs no floor, being over 0.01 already.
        std::printf("[ card %d: sound %.1f dBFS RMS, peak %.3f; then %.1f dBFS; the menu's music %.1f dBFS ]\n", card,
                    20 * std::log10(std::max(chime.rms, 1e-9)), chime.peak, 20 * std::log10(std::max(after.rms, 1e-9)),
                    20 * std::log10(music.rms));
        EXPECT_GT(chime.rms, 0.002) << "the card is silent: it reads as a fault";
        EXPECT_LT(chime.peak, 0.2) << "the card's sound is not quiet";
        EXPECT_LT(chime.rms, music.rms) << "the card is louder than the game's music at its loudest";
        // Exactly zero, not just quiet: held music must add nothing to the output, where music
        // merely turned down would still leave a trace.
        EXPECT_EQ(after.rms, 0.0) << "the game's sound is heard under the card";
        net().finishShow();
        EXPECT_GT(listen(1.0).rms, 0.01) << "the music did not come back with the card gone";
    }
}

}  // namespace
