// The game's own mixer: it must sound as OpenAL Soft does (the same cases mixed through OpenAL's
// memory device), hold up at the edges of a clip and a block, and behind SDL's device play for real.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/AudioFixture.hpp"
#include "engine/audio/Mixer.hpp"

using namespace engine;

namespace {

// Twice the test tone's 22050, so at normal pitch each clip sample lasts two output frames.
constexpr int kRate = 44100;

// What a centred sound gets in each ear (OpenAL Soft's stereo decode: 0.596).
float centreGain() {
    float l = 0, r = 0;
    // Asks the mixer itself for the gain, so the expected levels below follow its panning rule
    // instead of repeating a constant.
    Mixer(1, kRate).gains(VoiceParams{}, l, r);
    return l;
}
// The test tone's level (amplitude 0.5) centred.
const double kCentredTone = 0.5 / std::sqrt(2.0) * centreGain();

struct Levels {
    double left = 0, right = 0;
    int crossings = 0;  // sign changes on the left+right sum: the pitch heard
};
// Computes the rms level of each ear from interleaved stereo. The start is counted in frames, not
// floats, and a start at or past the end gives zeros instead of dividing by nothing.
Levels measure(const std::vector<float>& stereo, std::size_t from = 0) {
    Levels l;
    std::size_t frames = stereo.size() / 2;
    if (frames <= from) return l;
    float last = 0;
    for (std::size_t i = from; i < frames; ++i) {
        l.left += stereo[2 * i] * stereo[2 * i];
        l.right += stereo[2 * i + 1] * stereo[2 * i + 1];
        // The sum of both ears still carries the tone when it is panned fully to one side.
        float sum = stereo[2 * i] + stereo[2 * i + 1];
        if ((sum > 0 && last < 0) || (sum < 0 && last > 0)) ++l.crossings;
        // Exact zeros are passed over, so a run of +, 0, - counts as one crossing rather than
        // none.
        if (sum != 0) last = sum;
    }
    auto n = static_cast<double>(frames - from);
    l.left = std::sqrt(l.left / n);
    l.right = std::sqrt(l.right / n);
    return l;
}

// Mixing moves the voices on, so two calls in a row give consecutive stretches of sound, not the
// same one twice.
std::vector<float> mixFor(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.mix(out.data(), frames);
    return out;
}

// One placement or playback setting to be compared. The offset is in seconds into the clip, the
// length of the block in output frames.
struct Case {
    const char* name;
    VoiceParams params;
    float clipSeconds = 1.0f;
    double offset = 0.0;
    int frames = 8192;
};

VoiceParams spatialAt(Vec3 p, float minD = 1.0f, float maxD = 50.0f) {
    VoiceParams v;
    v.spatial = true;
    v.position = p;
    v.minDistance = minD;
    v.maxDistance = maxD;
    return v;
}

std::vector<Case> levelCases() {
    std::vector<Case> c;
    VoiceParams flat;
    flat.gain = 0.8f;
    c.push_back({"centred", flat});
    c.push_back({"ahead at 4 units", spatialAt({0.5f, 3.2f, 9.0f})});  // listener at (0.5, 1.7, 5): 4 up
    // Three units to the left of the listener at x = 0.5, at the same height and depth, so nothing
    // but the side differs.
    c.push_back({"hard left", spatialAt({-2.5f, 1.7f, 5.0f})});
    c.push_back({"hard right", spatialAt({6.5f, 1.7f, 5.0f}, 2.0f)});
    // 90 units ahead with a maximum distance of 20, so the falloff has long reached its limit.
    c.push_back({"beyond max distance", spatialAt({0.5f, 1.7f, 95.0f}, 2.0f, 20.0f)});
    c.push_back({"ahead and to the right", spatialAt({3.5f, 1.7f, 8.0f})});
    c.push_back({"loud, clamped at full gain", [] { VoiceParams v = spatialAt({0.5f, 1.7f, 7.0f}); v.gain = 3.0f; return v; }()});
    VoiceParams pitched = flat;
    pitched.pitch = 1.5f;
    c.push_back({"pitched up", pitched});
    VoiceParams low = flat;
    low.pitch = 0.6f;
    c.push_back({"pitched down", low});
    VoiceParams looped = flat;
    looped.loop = true;
    // 0.05 s of tone played for 0.19 s: three passes over the loop point.
    c.push_back({"looped across the loop point", looped, 0.05f, 0.0, 8192});
    // From 0.93 s only 0.07 s of the clip is left, about 3087 of the 8192 frames; the rest of the
    // block has to be silent in both mixers.
    c.push_back({"one-shot from an offset, ending in the block", flat, 1.0f, 0.93, 8192});
    return c;
}

// The tone both mixers play (amplitude 0.5, 440 Hz at 22.05 kHz).
AudioClipPtr testTone(float seconds) { return vtest::toneClip(seconds, 440.0f, 22050); }

// Plays each case once through OpenAL's memory device and once through the mixer, then compares
// loudness, balance and pitch. Samples are not compared one by one, since the two may resample and
// fade differently.
TEST(Mixer, SoundsAsOpenAlSoftDoesInEveryPlacement) {
    AudioOptions o;
    o.backend = AudioBackend::Loopback;
    o.voices = 1;
    o.loopbackRate = kRate;
    const Vec3 ear{0.5f, 1.7f, 5.0f}, forward{0, 0, 1}, up{0, 1, 0};
    for (const Case& c : levelCases()) {
        SCOPED_TRACE(c.name);
        auto clip = testTone(c.clipSeconds);
        std::string why;
        auto al = openOpenAlOutput(o, why);
        ASSERT_TRUE(al) << why;
        al->setListener(ear, forward, up);
        al->start(0, clip, c.params, c.offset);
        al->endFrame(static_cast<float>(c.frames) / kRate);
        std::vector<float> ref(al->lastMix().begin(), al->lastMix().end());
        // The block length goes through a float number of seconds, so the device may come out a
        // frame short. The mixer is then asked for exactly as many frames as the device gave.
        ASSERT_GT(ref.size(), static_cast<std::size_t>(c.frames - 2) * 2);

        Mixer m(1, kRate);
        m.setListener(ear, forward, up);
        m.start(0, clip, c.params, c.offset);
        std::vector<float> ours = mixFor(m, static_cast<int>(ref.size() / 2));

        Levels a = measure(ref), b = measure(ours);
        double loudest = std::max({a.left, a.right, 1e-9});
        for (auto [theirs, mine, side] : {std::tuple{a.left, b.left, "left"}, std::tuple{a.right, b.right, "right"}}) {
            // Avoids a ratio of two near-zero levels. Both have to be below 1% of the louder ear;
            // if just one is, the comparison still runs and fails.
            if (theirs < loudest * 0.01 && mine < loudest * 0.01) continue;  // both silent on this side
            // One decibel either way allows a difference of about 12% in level.
            EXPECT_NEAR(20 * std::log10(mine / theirs), 0.0, 1.0) << side << ": OpenAL " << theirs << ", ours " << mine;
        }
        EXPECT_NEAR(b.left / (b.left + b.right), a.left / (a.left + a.right), 0.03) << "left/right balance";
        // 440 Hz over 8192 frames crosses zero about 163 times, of which 1% is under 2, so here
        // the fixed slack of 4 decides.
        EXPECT_NEAR(b.crossings, a.crossings, std::max(4.0, a.crossings * 0.01)) << "pitch";
    }
}

TEST(Mixer, AOneShotEndingInsideABlockFallsSilentThereAndStopLetsTheClipGo) {
    auto clip = testTone(0.01f);  // 220 samples at 22050: 440 frames at 44100, shorter than a block
    Mixer m(2, kRate);
    VoiceParams p;
    m.start(0, clip, p, 0.0);
    EXPECT_EQ(clip.use_count(), 2) << "the voice shares the clip's samples, no copy";
    std::vector<float> out = mixFor(m, 1024);
    EXPECT_GT(measure(std::vector<float>(out.begin(), out.begin() + 2 * 400)).left, 0.2);
    // Rounding makes the clip 221 samples long, which is 442 output frames, so from frame 442 on
    // each value has to be exactly zero.
    for (std::size_t f = 442; f < 1024; ++f) ASSERT_EQ(out[2 * f], 0.0f) << "frame " << f;
    EXPECT_FALSE(m.sounding(0));
    EXPECT_EQ(clip.use_count(), 2) << "a voice that ran out still holds its clip until the game stops it";
    // stop() hands the voice's share of the clip back to the caller, so the clip is let go where
    // the caller chooses. The count falls to 1 only after the reset.
    AudioClipPtr back = m.stop(0);
    back.reset();
    EXPECT_EQ(clip.use_count(), 1);

    // Looped, the same short clip fills the whole block, and a stop between blocks silences the next.
    p.loop = true;
    m.start(1, clip, p, 0.0);
    out = mixFor(m, 1024);
    // Frame 600 lies beyond the clip's 442 frames, so this measures sound from after the first
    // wrap. The expected level is 0.5 / sqrt(2) times 0.596, about 0.211.
    EXPECT_NEAR(measure(std::vector<float>(out.begin() + 2 * 600, out.end())).left, kCentredTone, 0.01);
    m.stop(1);
    out = mixFor(m, 256);
    EXPECT_EQ(measure(out).left, 0.0);
}

TEST(Mixer, OffsetsPastTheEndAreSilentForAOneShotAndWrapForALoop) {
    auto clip = testTone(0.5f);
    Mixer m(1, kRate);
    VoiceParams p;
    m.start(0, clip, p, 0.7);
    EXPECT_FALSE(m.sounding(0));
    EXPECT_EQ(measure(mixFor(m, 512)).left, 0.0);
    p.loop = true;
    // 1.2 s into a looped clip of 0.5 s is two full passes plus 0.2 s. Starting a voice that is
    // already in use simply replaces what it played.
    m.start(0, clip, p, 1.2);
    EXPECT_TRUE(m.sounding(0));
    EXPECT_NEAR(m.position(0), 0.2, 1e-6);
    m.start(0, clip, p, -3.0);
    EXPECT_NEAR(m.position(0), 0.0, 1e-9) << "a negative offset starts at the top";
}

// Two mixers get the same voices and the same 777 frames, and only one is paused. Their next
// blocks must be equal value for value, so a pause may neither lose a sample nor add a fade on
// resuming.
TEST(Mixer, PauseHoldsEveryVoiceWhereItIsAndResumeGoesOnSampleForSample) {
    auto clip = testTone(1.0f);
    VoiceParams a, b = spatialAt({2, 0, 3});
    a.loop = true;
    Mixer paused(2, kRate), straight(2, kRate);
    for (Mixer* m : {&paused, &straight}) {
        m->start(0, clip, a, 0.1);
        m->start(1, clip, b, 0.3);
        mixFor(*m, 777);
    }
    double at = paused.position(1);
    paused.setPaused(true);
    // Time passes for the device but not for the voices: 2048 frames are produced, silent from the
    // first one, and the position stays put.
    EXPECT_EQ(measure(mixFor(paused, 2048)).left, 0.0);
    EXPECT_EQ(paused.position(1), at);
    paused.setPaused(false);
    EXPECT_EQ(mixFor(paused, 1024), mixFor(straight, 1024));
}

TEST(Mixer, AVoiceMarkedThroughHoldSoundsAndStartsWhileTheRestAreHeld) {
    auto clip = testTone(1.0f);
    VoiceParams game, cover;
    game.loop = true;
    cover.throughHold = true;
    Mixer held(2, kRate), alone(2, kRate);
    held.start(0, clip, game, 0.1);
    mixFor(held, 777);
    const double at = held.position(0);
    held.setPaused(true);
    // Started after the hold began, as the cover's sound is: heard exactly as if it played by itself.
    held.start(1, clip, cover, 0.0);
    alone.start(1, clip, cover, 0.0);
    // Exact equality with a mixer that holds nothing else shows that the held voice adds nothing,
    // and that the hold does not alter the start of the new one.
    EXPECT_EQ(mixFor(held, 2048), mixFor(alone, 2048));
    EXPECT_GT(measure(mixFor(held, 1024)).left, 0.05);
    EXPECT_EQ(held.position(0), at) << "the held voice moved on";
    held.stop(1);
    EXPECT_EQ(measure(mixFor(held, 1024)).left, 0.0);
    held.setPaused(false);
    EXPECT_GT(measure(mixFor(held, 1024)).left, 0.05) << "the held voice did not come back";
}

TEST(Mixer, AGainChangeGlidesInsteadOfJumping) {
    // A tone at full gain dropped to silence: the first frames of the next block still carry most of it.
    auto clip = makeAudioClip("dc", 22050, std::vector<float>(22050, 0.5f));
    Mixer m(1, kRate);
    VoiceParams p;
    m.start(0, clip, p, 0.0);
    // Gets the fade-in at the start out of the way, so that the next block begins at full level.
    mixFor(m, 256);
    p.gain = 0.0f;
    m.update(0, p);
    std::vector<float> out = mixFor(m, 512);
    EXPECT_NEAR(out[0], 0.5f * centreGain(), 0.01f);
    // The level starts at about 0.5 times 0.596, or 0.298. With steps of at most 0.002 the way
    // down takes at least 149 frames, whereas a jump would show as one step of 0.298.
    for (std::size_t f = 1; f < 300; ++f) ASSERT_LE(std::abs(out[2 * f] - out[2 * f - 2]), 0.002f) << f;
    EXPECT_EQ(out[2 * 400], 0.0f) << "and reaches the new gain within the ramp";
}

// SDL's audio device, for real: the disk driver writes what the device played to a file.
struct AudioDriver {
    // SDL reads these variables when it opens its audio, so this object has to exist before the
    // audio system is built and outlive it.
    explicit AudioDriver(const char* driver, const std::string& file = "") {
        // The old value is copied into a string because the setenv that follows can invalidate the
        // pointer from getenv. The flag tells an empty value apart from an unset one.
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) saved = d, had = true;
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty()) ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDriver() {
        if (had) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    std::string saved;
    bool had = false;
};

TEST(SdlOutput, PlaysTheMixOnSdlsDevice) {
    std::string file = testing::TempDir() + "vantor_sdl_mix.raw";
    std::remove(file.c_str());
    {
        AudioDriver driver("disk", file);
        AudioOptions o;
        o.backend = AudioBackend::Sdl;
        o.openInBackground = true;
        vtest::AudioScene s(o);
        s.load();
        s.source->loop = true;
        s.source->play();
        // This step runs before the device is waited for, so the sound is already under way when
        // the output takes it over.
        s.h.step(1);
        s.audio.finishOpening();
        ASSERT_TRUE(s.audio.hasOutput()) << s.audio.outputName();
        EXPECT_EQ(s.audio.outputName().rfind("SDL: disk", 0), 0u) << s.audio.outputName();
        s.h.step(1);
        EXPECT_EQ(s.audio.voicesInUse(), 1) << "the sound started before the device opened took a voice";
        // SDL pulls sound on its own thread in real time. Engine steps do not move it along, so
        // the test has to wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // Read only after the scope above has closed the device, so the file is complete. It holds raw
    // floats, left and right in turn.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    for (float x; in.read(reinterpret_cast<char*>(&x), sizeof x);) written.push_back(x);
    std::remove(file.c_str());
    ASSERT_GT(written.size(), 2u * 4096) << "the device played blocks";
    // The tone centred, once it started and faded in (it was taken up part way into its clip).
    std::size_t first = 0;
    while (first < written.size() && written[first] == 0.0f) ++first;
    // The index counts floats, so the frames needed after it are doubled; halving it below turns
    // it back into frames for measure().
    ASSERT_GT(written.size(), first + 2 * (Mixer::kFadeInFrames + 2048));
    Levels l = measure(written, first / 2 + Mixer::kFadeInFrames);
    EXPECT_NEAR(l.left, kCentredTone, 0.02);
    EXPECT_NEAR(l.right, kCentredTone, 0.02);
}

TEST(SdlOutput, NoSoundDriverRunsSilentWithOneLogLineAndKeepsTime) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened in the background" : "opened at once");
        // Made anew in each pass and declared before the scene, so the device is gone before the
        // environment is put back.
        AudioDriver driver("vantor-no-such-driver");
        vtest::LogCapture log;
        AudioOptions o;
        o.backend = AudioBackend::Sdl;
        o.openInBackground = background;
        vtest::AudioScene s(o);
        s.load();
        s.source->play();
        s.audio.finishOpening();
        EXPECT_FALSE(s.audio.hasOutput());
        EXPECT_EQ(s.audio.outputName(), "silent");
        // The clip lasts 1 s, or 60 steps: still playing after 59, finished after one more. No
        // step is taken before the opening is finished, so the count is the same in both passes.
        s.h.step(59);
        EXPECT_TRUE(s.source->isPlaying());
        s.h.step(1);
        EXPECT_FALSE(s.source->isPlaying());
        EXPECT_EQ(log.count("Audio:"), 1);
    }
}

TEST(SdlOutput, OpeningTheDefaultDeviceWritesNothingToTheConsoleButOurOwnLine) {
    // Whatever the machine has (a card, or none as on a server): no library's messages on standard
    // error, and at most our one line.
    std::string name;
    int lines = 0;
    // The scene is built and destroyed inside the call, so messages from closing the device are
    // caught too. The name and count are copied out because the scene and log do not outlive it.
    const std::string printed = vtest::standardErrorDuring([&] {
        vtest::LogCapture log;
        AudioOptions o;
        o.backend = AudioBackend::Sdl;
        vtest::AudioScene s(o);
        name = s.audio.outputName();
        lines = log.count("Audio:");
    });
    EXPECT_EQ(printed, "") << "on standard error with output " << name;
    EXPECT_LE(lines, 1) << name;
    EXPECT_EQ(lines == 1, name == "silent") << "one line exactly when no device opened";
}

}  // namespace
