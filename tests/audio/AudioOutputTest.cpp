// The OpenAL path: a memory (loopback) device proves sources really sound, follow volume and
// placement, and that a missing device changes nothing the game can see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "audio/AudioFixture.hpp"

using namespace engine;
using vtest::AudioScene;

namespace {

// Options for a device that mixes into memory, so tests can measure the sound through lastMix().
// The voice count limits how many sources can sound at once.
AudioOptions loopback(int voices = 32) {
    AudioOptions o;
    o.backend = AudioBackend::Loopback;
    o.voices = voices;
    return o;
}

struct Levels {
    double left = 0, right = 0;
};
// Root mean square level of each channel in interleaved left and right samples. The samples 1, 0,
// 1, 0 give left 1 and right 0; an empty mix gives 0 for both instead of dividing by zero.
Levels rms(std::span<const float> stereo) {
    Levels l;
    std::size_t frames = stereo.size() / 2;
    if (frames == 0) return l;
    for (std::size_t i = 0; i < frames; ++i) {
        l.left += stereo[2 * i] * stereo[2 * i];
        l.right += stereo[2 * i + 1] * stereo[2 * i + 1];
    }
    l.left = std::sqrt(l.left / static_cast<double>(frames));
    l.right = std::sqrt(l.right / static_cast<double>(frames));
    return l;
}

TEST(AudioOutput, NoDeviceRunsSilentWithOneLogLineAndKeepsTime) {
    vtest::LogCapture log;
    AudioOptions o;
    o.backend = AudioBackend::OpenAL;
    // A device name that does not exist, with fallback turned off, forces the silent path on any
    // machine.
    o.device = "vantor-no-such-device";
    o.allowFallback = false;
    AudioScene s(o);
    EXPECT_FALSE(s.audio.hasOutput());
    EXPECT_EQ(s.audio.outputName(), "silent");
    EXPECT_EQ(log.count("Audio:"), 1);
    s.load();
    s.source->play();
    // The clip lasts one second and the harness runs 60 steps a second, so it is still playing
    // after 59 steps and over after the 60th, even with no device.
    s.h.step(59);
    EXPECT_TRUE(s.source->isPlaying());
    s.h.step(1);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(log.count("Audio:"), 1) << "silence is reported once, not per sound";
}

TEST(AudioOutput, DefaultDeviceOrItsFallbackAlwaysComesUp) {
    AudioScene s(vtest::optionsFor(AudioBackend::OpenAL));
    // Which output comes up depends on the machine, so the test asks only that it has a name and
    // that a one second clip ends on time.
    EXPECT_FALSE(s.audio.outputName().empty());
    s.load();
    s.source->play();
    s.h.step(60);
    EXPECT_FALSE(s.source->isPlaying()) << s.audio.outputName();
}

TEST(AudioOutput, OpeningTheDefaultDeviceWritesNothingToTheConsoleButOurOwnLine) {
    // Whatever the machine has (a card, or none as on a server), the sound libraries' own messages
    // stay off standard error; a missing card is one line of ours.
    std::string name;
    int lines = 0, silentLines = 0;
    const std::string printed = vtest::standardErrorDuring([&] {
        vtest::LogCapture log;
        AudioScene s(vtest::optionsFor(AudioBackend::OpenAL));
        name = s.audio.outputName();
        lines = log.count("Audio:");
        silentLines = log.count("the game goes on silently");
    });
    EXPECT_EQ(printed, "") << "on standard error with output " << name;
    EXPECT_LE(lines, 1) << name;
    if (name == "OpenAL loopback" || name.find("No Output") != std::string::npos) {
        EXPECT_EQ(silentLines, 1) << name;
    }
}

TEST(AudioOutput, LoopbackSoundsWhilePlayingFollowsVolumeAndFallsSilentAfterStop) {
    AudioScene s(loopback());
    ASSERT_TRUE(s.audio.hasOutput()) << "no loopback device: " << s.audio.outputName();
    s.load();
    s.h.step(2);
    EXPECT_LT(rms(s.audio.lastMix()).left, 1e-6) << "silent before anything plays";
    s.source->loop = true;
    s.source->play();
    s.h.step(3);
    // The level at full volume, used as the reference, so the next check does not depend on how
    // loud the mixer is overall.
    double full = rms(s.audio.lastMix()).left;
    EXPECT_GT(full, 0.05);
    EXPECT_EQ(s.audio.voicesInUse(), 1);
    s.source->setVolume(0.25f);
    // Steps on so that lastMix() holds sound made after the change. Level follows volume in
    // proportion, so a quarter of the volume should give about a quarter of the level.
    s.h.step(2);
    EXPECT_NEAR(rms(s.audio.lastMix()).left / full, 0.25, 0.03);
    s.source->stop();
    s.h.step(2);
    EXPECT_LT(rms(s.audio.lastMix()).left, 1e-4);
    // A stopped source must hand its voice back, or the pool would run out over time.
    EXPECT_EQ(s.audio.voicesInUse(), 0);
}

TEST(AudioOutput, LoopbackEndsAOneShotWhenItsTimeRunsOut) {
    AudioScene s(loopback());
    ASSERT_TRUE(s.audio.hasOutput());
    // Set before load, because the scene builder copies the clip into the source at that point.
    s.clip = vtest::toneClip(0.25f);
    s.load();
    s.source->play();
    // A quarter of a second is 15 frames, so the sound is still there after 14 and finished after
    // 16.
    s.h.step(14);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_GT(rms(s.audio.lastMix()).left, 0.05);
    s.h.step(2);
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio.voicesInUse(), 0);
}

// The listener's right is the engine's +x when it faces +z; turned around, the sides swap.
TEST(AudioOutput, SpatialSourceIsHeardOnTheListenersSide) {
    AudioScene s(loopback());
    ASSERT_TRUE(s.audio.hasOutput());
    s.load();
    s.source->spatial = true;
    s.source->loop = true;
    // Five units along +x from a listener at the origin that faces +z, which puts the source on
    // its right.
    s.object->transform().setPosition({5, 0, 0});
    s.source->play();
    s.h.step(3);
    Levels facing = rms(s.audio.lastMix());
    EXPECT_GT(facing.right, 2.0 * facing.left);
    // Half a turn about the vertical axis. The source stays where it is, so only the listener's
    // facing can swap the louder side.
    s.ears->transform().setRotation(angleAxis(180.0f, {0, 1, 0}));
    s.h.step(3);
    Levels turned = rms(s.audio.lastMix());
    EXPECT_GT(turned.left, 2.0 * turned.right);
}

TEST(AudioOutput, BackgroundHoldsTheMixAndResumesWhereItWas) {
    AudioScene s(loopback());
    ASSERT_TRUE(s.audio.hasOutput());
    s.load();
    // Looping keeps the one second clip from running out, so a silent mix at the end could only
    // come from a failed resume.
    s.source->loop = true;
    s.source->play();
    s.h.step(3);
    s.h.event({PlatformEvent::Type::Background});
    s.h.step(10);
    s.h.event({PlatformEvent::Type::Foreground});
    s.h.step(2);
    EXPECT_GT(rms(s.audio.lastMix()).left, 0.05) << "resumed voices sound again";
    EXPECT_TRUE(s.source->isPlaying());
}

// What covers the game (an advertisement) holds its sound, and its own sound plays through the hold;
// going to the background meanwhile silences that too, and coming back returns only it.
TEST(AudioOutput, AHoldLetsThroughOnlyTheSourcesMarkedForItAndTheBackgroundNone) {
    AudioScene s(loopback());
    ASSERT_TRUE(s.audio.hasOutput());
    s.load();
    auto& cover = s.object->addComponent<AudioSource>();
    cover.clip = vtest::toneClip(8.0f, 660.0f);
    cover.heardWhileHeld = true;
    s.source->loop = true;
    s.source->play();
    s.h.step(3);
    const float gameAt = s.source->time();
    s.audio.setHeld(true);
    s.h.step(1);
    cover.play();
    struct Row {
        const char* what;
        std::function<void()> change;
        bool coverHeard;
    };
    const Row rows[] = {
        {"held, the cover's sound started", [] {}, true},
        {"held and in the background", [&] { s.h.event({PlatformEvent::Type::Background}); }, false},
        {"held, back in the foreground", [&] { s.h.event({PlatformEvent::Type::Foreground}); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change();
        const float coverAt = cover.time();
        s.h.step(10);
        EXPECT_EQ(s.source->time(), gameAt) << "the game's sound went on under the hold";
        if (row.coverHeard) {
            EXPECT_GT(rms(s.audio.lastMix()).left, 0.05) << "the cover's sound is not heard";
            EXPECT_GT(cover.time(), coverAt);
        } else {
            EXPECT_EQ(rms(s.audio.lastMix()).left, 0.0);
            EXPECT_EQ(cover.time(), coverAt);
        }
    }
    // The cover's sound stopped, what is left is silence: the game's own stays held.
    cover.stop();
    s.h.step(10);
    const auto mix = s.audio.lastMix();
    ASSERT_FALSE(mix.empty()) << "a held memory device mixes what plays through the hold";
    EXPECT_EQ(rms(mix).left, 0.0);
    s.audio.setHeld(false);
    s.h.step(10);
    EXPECT_GT(rms(s.audio.lastMix()).left, 0.05) << "the game's sound did not come back";
    EXPECT_GT(s.source->time(), gameAt);
}

TEST(AudioOutput, SourcesBeyondTheVoicePoolKeepTimeAndTakeAFreedVoice) {
    AudioOptions o = loopback(2);
    // Declared before the harness so that it is destroyed after it, since the engine's sources
    // still refer to the audio system while they go away.
    AudioSystem audio(o);
    ASSERT_TRUE(audio.hasOutput());
    std::vector<AudioSource*> sources;
    vtest::EngineHarness h({{0, "S", [&sources](Scene& sc) {
                                 for (int i = 0; i < 3; ++i) {
                                     auto& src = sc.createObject("s" + std::to_string(i)).addComponent<AudioSource>();
                                     src.clip = vtest::toneClip(1.0f);
                                     src.loop = true;
                                     sources.push_back(&src);
                                 }
                             }}});
    h.engine.addSubsystem(audio);
    h.engine.provide<engine::AudioSystem>(audio);
    h.load(0);
    for (auto* src : sources) src->play();
    h.step(2);
    EXPECT_EQ(audio.playingCount(), 3);
    // Three sources play but the pool holds two voices, so one source waits without a voice and
    // still counts as playing.
    EXPECT_EQ(audio.voicesInUse(), 2);
    float waiting = 0;
    for (auto* src : sources) waiting = std::max(waiting, src->time());
    EXPECT_GT(waiting, 0.0f) << "all three keep time, voice or not";
    // Leaves two sources for two voices, so both must have one after the next step.
    sources[0]->stop();
    h.step(1);
    EXPECT_EQ(audio.playingCount(), 2);
    EXPECT_EQ(audio.voicesInUse(), 2) << "the waiting source took the freed voice";
}

// The app opens its device on a worker so the first frame does not wait: what the game did meanwhile
// must be heard once the device is there, as if it had been open all along.
TEST(AudioOutput, ADeviceOpenedInTheBackgroundTakesUpWhatPlaysAndHowItIsHeld) {
    for (bool heldWhileOpening : {false, true}) {
        SCOPED_TRACE(heldWhileOpening ? "held while opening" : "in the foreground");
        AudioOptions o = loopback();
        o.openInBackground = true;
        AudioScene s(o);
        s.load();
        s.source->loop = true;
        s.source->play();
        s.h.step(3);
        if (heldWhileOpening) s.h.event({PlatformEvent::Type::Background});
        s.audio.finishOpening();
        ASSERT_TRUE(s.audio.hasOutput()) << s.audio.outputName();
        EXPECT_FALSE(s.audio.opening());
        s.h.step(2);
        if (heldWhileOpening) {
            EXPECT_EQ(rms(s.audio.lastMix()).left, 0.0) << "held sounds stay silent on the new device";
            s.h.event({PlatformEvent::Type::Foreground});
            s.h.step(2);
        }
        EXPECT_EQ(s.audio.voicesInUse(), 1);
        EXPECT_GT(rms(s.audio.lastMix()).left, 0.05) << "the sound started before the device is heard";
        EXPECT_GT(s.source->time(), 4.5f / 60.0f) << "it kept its time while the device opened";
    }
}

TEST(AudioOutput, NoDeviceFoundInTheBackgroundRunsSilentWithOneLogLine) {
    vtest::LogCapture log;
    AudioOptions o;
    o.backend = AudioBackend::OpenAL;
    o.device = "vantor-no-such-device";
    o.allowFallback = false;
    o.openInBackground = true;
    AudioScene s(o);
    s.load();
    s.source->play();
    s.h.step(2);
    s.audio.finishOpening();
    s.h.step(1);
    EXPECT_FALSE(s.audio.hasOutput());
    EXPECT_EQ(s.audio.outputName(), "silent");
    EXPECT_EQ(log.count("Audio:"), 1);
    EXPECT_TRUE(s.source->isPlaying()) << "silence changes nothing the game sees";
}

// The menu's music is 10 MB: when the scene that played a clip is unloaded, the clip and its device
// copy go with it, before the next scene is built, whether that scene comes in one call or in steps.
// A scene loaded again makes its clip anew and is heard again.
class SceneSounds : public ::testing::TestWithParam<bool> {};

TEST_P(SceneSounds, GoWithTheirSceneAndAReloadedSceneIsHeardAgain) {
    const bool staged = GetParam();
    AudioSystem audio(loopback());
    ASSERT_TRUE(audio.hasOutput());
    AudioSource* source = nullptr;
    std::weak_ptr<const AudioClip> heldWhileBuilding;
    bool goneBeforeBuild = false;
    auto music = [&](Scene& sc) {
        source = &sc.createObject("music").addComponent<AudioSource>();
        source->clip = vtest::toneClip(2.0f);
        source->loop = true;
        source->playOnEnable = true;
    };
    auto quiet = [&](Scene& sc) {
        goneBeforeBuild = heldWhileBuilding.expired();
        source = &sc.createObject("quiet").addComponent<AudioSource>();
    };
    SceneEntry quietRow{1, "Quiet", quiet};
    if (staged) quietRow.steps = [&] { return std::vector<BuildStep>{{quiet, 1.0f}, {[](Scene&) {}, 1.0f}}; };
    vtest::EngineHarness h({{0, "Music", music}, quietRow});
    h.engine.addSubsystem(audio);
    h.engine.provide<engine::AudioSystem>(audio);
    h.load(0);
    h.step(3);
    ASSERT_GT(rms(audio.lastMix()).left, 0.05);
    heldWhileBuilding = source->clip;

    h.load(1);
    // In steps, the old scene plays on while the new one is built; in one call it is gone first.
    EXPECT_EQ(goneBeforeBuild, !staged);
    EXPECT_TRUE(heldWhileBuilding.expired()) << "the device still holds the unloaded scene's clip";
    h.step(2);
    EXPECT_LT(rms(audio.lastMix()).left, 1e-4);
    source->clip = vtest::toneClip(2.0f, 220.0f);
    source->loop = true;
    source->play();
    h.step(3);
    EXPECT_GT(rms(audio.lastMix()).left, 0.05) << "a new clip after the unload is heard";

    h.load(0);
    h.step(3);
    EXPECT_GT(rms(audio.lastMix()).left, 0.05) << "the scene loaded again is heard again";
}

INSTANTIATE_TEST_SUITE_P(OneCallAndStaged, SceneSounds, ::testing::Bool());

}  // namespace
