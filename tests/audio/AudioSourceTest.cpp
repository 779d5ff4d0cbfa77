// Play-time bookkeeping of sources on the simulated device: what the game reads back must be exact.
#include <gtest/gtest.h>

#include <limits>

#include "audio/AudioFixture.hpp"

using namespace engine;
using vtest::AudioScene;

namespace {

// Drives sources on a simulated device with no real clock: time passes only when the harness steps
// whole frames, so a test can name the exact frame on which a clip ends. A scene's own fields,
// such as its clip, are set before load() so that the source is built with them; later changes go
// straight to the source. After that a test plays, steps, and reads back isPlaying(), time() or
// the audible volume. Checks placed directly after a call, with no step between, require that call
// to take effect at once.
TEST(AudioSource, VolumeIsHeldWithinZeroToOneAndNanIsIgnored) {
    struct Case {
        float set, expect;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {1e30f, 1.0f}};
    AudioScene s;
    s.load();
    for (const Case& c : cases) {
        s.source->setVolume(c.set);
        EXPECT_FLOAT_EQ(s.source->volume(), c.expect) << "set " << c.set;
    }
    // 0.3 is neither limit, so a NaN that was clamped to 0 or 1 instead of being ignored would
    // show.
    s.source->setVolume(0.3f);
    s.source->setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s.source->volume(), 0.3f);
    // Volume rising by small steps, as the page drones do, stops at exactly 1.
    for (int i = 0; i < 100; ++i) s.source->setVolume(s.source->volume() + 0.04f);
    // From 0.3 the 18th step asks for 1.02, so the remaining 82 steps push against the limit.
    EXPECT_FLOAT_EQ(s.source->volume(), 1.0f);
}

// Only the sign is checked for bad pitches, not which value replaces them. Play time advances by
// frame time times pitch, so a pitch of zero would keep a one-shot from ever ending.
TEST(AudioSource, PitchStaysPositive) {
    AudioScene s;
    s.load();
    for (float p : {0.0f, -2.0f}) {
        s.source->setPitch(p);
        EXPECT_GT(s.source->pitch(), 0.0f) << p;
    }
    s.source->setPitch(1.06f);
    EXPECT_FLOAT_EQ(s.source->pitch(), 1.06f);
}

// The pair is the pitch and the number of frames the clip lasts at that pitch.
class PitchedPlayback : public ::testing::TestWithParam<std::pair<float, int>> {};

// A one-second clip at 60 frames per second ends after 60 / pitch frames, not one frame sooner.
TEST_P(PitchedPlayback, PlayTimeScalesWithPitchAndEndsExactly) {
    auto [pitch, frames] = GetParam();
    AudioScene s;
    s.load();
    s.source->setPitch(pitch);
    s.source->play();
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
    s.h.step(10);
    EXPECT_NEAR(s.source->time(), 10.0f / 60.0f * pitch, 1e-5f);
    // Brings the total to one frame short of the end. At pitch 2 that is 10 + 19 = 29 frames, or
    // 29/30 of a second of clip, so the source must still be playing.
    s.h.step(frames - 11);
    EXPECT_TRUE(s.source->isPlaying()) << "stopped early at pitch " << pitch;
    s.h.step(1);
    EXPECT_FALSE(s.source->isPlaying()) << "still playing at pitch " << pitch;
    // A source that has run out reads 0, not the length of its clip.
    EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
}

// In every row pitch times frames is 60, which makes the end fall on a whole frame. 1.2 has no
// exact float form, so its row also shows that rounding does not move the end by a frame.
INSTANTIATE_TEST_SUITE_P(Pitches, PitchedPlayback,
                         ::testing::Values(std::pair{1.0f, 60}, std::pair{2.0f, 30}, std::pair{0.5f, 120},
                                           std::pair{1.2f, 50}));

TEST(AudioSource, PitchChangeWhilePlayingAppliesFromTheNextFrame) {
    AudioScene s;
    s.load();
    s.source->play();
    s.h.step(30);  // half way
    // Half a second of clip is left, which takes 15 frames at double speed: after 14 it still
    // plays, after one more it is done. The 30 frames already played are not rescaled.
    s.source->setPitch(2.0f);
    s.h.step(14);
    EXPECT_TRUE(s.source->isPlaying());
    s.h.step(1);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, LoopingSourceNeverEndsAndWrapsItsTime) {
    AudioScene s;
    s.clip = vtest::toneClip(0.5f);
    s.load();
    s.source->loop = true;
    s.source->setPitch(1.3f);
    s.source->play();
    // 20 seconds at pitch 1.3 consume 26 seconds of clip, 52 passes of the half-second loop. The
    // wrapped time must stay strictly below the clip's length.
    s.h.stepSeconds(20.0);
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_GE(s.source->time(), 0.0f);
    EXPECT_LT(s.source->time(), 0.5f);
}

TEST(AudioSource, PlayRestartsFromTheBeginning) {
    AudioScene s;
    s.load();
    s.source->play();
    s.h.step(40);
    // Without a restart the clip would end 20 frames from here. The 59 steps below therefore pass
    // only if the count began again, and they stop one frame before the new end.
    s.source->play();
    EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
    s.h.step(59);
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(AudioSource, ReplacingTheClipWhilePlayingStopsTheOldOne) {
    AudioScene s;
    s.load();
    s.source->play();
    s.h.step(5);
    // The clip is a plain field, so the swap is checked after a frame has run. The new clip does
    // not start by itself; it needs its own play(), and 120 frames take it well past the old
    // one-second length.
    s.source->clip = vtest::toneClip(3.0f);
    s.h.step(1);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->play();
    s.h.step(120);
    EXPECT_TRUE(s.source->isPlaying()) << "the new, longer clip plays to its own end";
}

TEST(AudioSource, PlayOnEnableStartsWhenTheSceneGoesLive) {
    for (bool on : {true, false}) {
        AudioScene s;
        s.playOnEnable = on;
        s.load();
        // No frame is stepped after load(), so the sound must already have started while the scene
        // was loading.
        EXPECT_EQ(s.source->isPlaying(), on);
    }
}

// Every way of taking a source out of the scene silences it; coming back restarts it only with
// playOnEnable, and always from the start.
TEST(AudioSource, DisablingSilencesAndEnablingRestartsWithPlayOnEnable) {
    // One way to take the source out and the matching way to bring it back. The lambdas capture
    // nothing, which lets them convert to plain function pointers.
    struct Way {
        const char* name;
        void (*off)(AudioScene&);
        void (*on)(AudioScene&);
    };
    const Way ways[] = {
        {"component", [](AudioScene& s) { s.source->setEnabled(false); }, [](AudioScene& s) { s.source->setEnabled(true); }},
        {"object", [](AudioScene& s) { s.object->setActive(false); }, [](AudioScene& s) { s.object->setActive(true); }},
        {"parent", [](AudioScene& s) { s.parent->setActive(false); }, [](AudioScene& s) { s.parent->setActive(true); }},
    };
    for (const Way& w : ways) {
        for (bool playOnEnable : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (playOnEnable ? " playOnEnable" : " plain"));
            AudioScene s;
            s.load();
            s.source->loop = true;
            s.source->playOnEnable = playOnEnable;
            // An explicit play() starts the source in both rows, so playOnEnable can matter only
            // on the way back.
            s.source->play();
            s.h.step(20);
            w.off(s);
            EXPECT_FALSE(s.source->isPlaying());
            s.h.step(5);
            EXPECT_FALSE(s.source->isPlaying());
            w.on(s);
            EXPECT_EQ(s.source->isPlaying(), playOnEnable);
            // Holds for both rows: the 20 frames played earlier are forgotten, whether or not the
            // source started again.
            EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
        }
    }
}

TEST(AudioSource, PlayWhileDisabledOrWithoutAClipDoesNothingAndLogsOnce) {
    vtest::LogCapture log;
    AudioScene s;
    s.load();
    s.source->setEnabled(false);
    s.source->play();
    s.source->play();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(log.count("disabled"), 1);

    // The second scene reports to the same capture, so the two complaints are told apart by their
    // text.
    AudioScene t;
    t.clip = nullptr;
    t.load();
    t.source->play();
    t.source->play();
    t.h.step();
    EXPECT_FALSE(t.source->isPlaying());
    EXPECT_EQ(log.count("without a clip"), 1);
}

TEST(AudioSource, BackgroundHoldsPlayTimeStillAndResumes) {
    AudioScene s;
    s.load();
    s.source->play();
    s.h.step(12);
    float before = s.source->time();
    s.h.event({PlatformEvent::Type::Background});
    s.h.step(300);  // five seconds away: far past the clip's end
    EXPECT_TRUE(s.audio.paused());
    // A held source still counts as playing; only its time stands still.
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->time(), before);
    s.h.event({PlatformEvent::Type::Foreground});
    s.h.step(1);
    EXPECT_FALSE(s.audio.paused());
    EXPECT_GT(s.source->time(), before);
    // 12 + 1 + 60 frames is past the 60 the clip needs, so it ends on foreground frames alone.
    s.h.step(60);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, DestroyingAPlayingSourceOrTheSystemFirstIsSafe) {
    {
        AudioScene s;
        s.load();
        s.source->play();
        s.object->destroy();
        s.h.step(2);
        EXPECT_EQ(s.audio.playingCount(), 0);
    }
    {
        // The system dies while the engine still holds sources: they must let go of it.
        auto audio = std::make_unique<AudioSystem>(vtest::optionsFor(AudioBackend::Simulated));
        // The engine only gets a reference to the system, so the test can end the system's life
        // while the harness and its source live on. The system is provided before load(), in time
        // for playOnEnable to find it.
        vtest::EngineHarness h({{0, "S", [](Scene& sc) {
                                     auto& src = sc.createObject("a").addComponent<AudioSource>();
                                     src.clip = vtest::toneClip(1.0f);
                                     src.playOnEnable = true;
                                 }}});
        h.engine.provide<engine::AudioSystem>(*audio);
        h.load(0);
        EXPECT_EQ(audio->playingCount(), 1);
        audio.reset();
        // The dying system must withdraw itself from the engine, or later lookups would return a
        // dangling pointer. The harness is torn down after this, with no system left.
        EXPECT_EQ(h.engine.tryService<engine::AudioSystem>(), nullptr);
    }
}

TEST(AudioSpatial, VolumeFallsWithDistanceBetweenMinAndMax) {
    struct Case {
        float distance, expect;
    };
    // minDistance 2, maxDistance 20.
    const Case cases[] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {4.0f, 0.5f}, {8.0f, 0.25f}, {20.0f, 0.1f},
                          {100.0f, 0.1f}};
    // The gain is minDistance over the distance, with the distance held between the two limits: 2
    // / 8 = 0.25. Past 20 it stays at 2 / 20 = 0.1 rather than fading to nothing.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AudioSystem::distanceGain(c.distance, 2.0f, 20.0f), c.expect) << c.distance;

    AudioScene s;
    s.load();
    s.source->setVolume(0.8f);
    s.object->transform().setPosition({0, 0, 8});
    EXPECT_FLOAT_EQ(s.audio.audibleVolume(*s.source), 0.8f) << "flat sources ignore distance";
    s.source->spatial = true;
    s.source->minDistance = 2.0f;
    // 0.8 times 2 / 8 is 0.2. Moving the listener to 4 below halves the distance, and 0.8 times 2
    // / 4 gives 0.4.
    EXPECT_FLOAT_EQ(s.audio.audibleVolume(*s.source), 0.2f);
    s.ears->transform().setPosition({0, 0, 4});
    EXPECT_FLOAT_EQ(s.audio.audibleVolume(*s.source), 0.4f) << "heard from the listener, not the origin";
}

}  // namespace
