// Every clip of the bank: the right length, no clipping, no NaN, audible, seamless when looping,
// and the same samples on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "audio/AudioFixture.hpp"
#include "content/sounds/SoundBank.hpp"

using content::SoundBank;
using content::SoundSpec;
using content::Surface;

namespace {

// Boils a clip's samples down to a few numbers in one pass and judges the sounds by those numbers,
// not by stored reference samples. The parameterized tests run over the rows of
// SoundBank::table(), so a new row is covered without touching the tests. The plain tests ask a
// bank by name, accessor or group. They use short-lived banks of their own, except for the shared
// bank, which lives and dies with an engine and so is used only while a harness exists.
struct Stats {
    float peak = 0;
    double rms = 0;
    double meanStep = 0;  ///< typical |x[i+1] - x[i]|
    double crossings = 0; ///< zero crossings per second: a rough brightness
    bool finite = true;
};

// The clip's samples in -1..1.
std::vector<float> wave(const engine::AudioClip& c) {
    std::vector<float> x(c.samples.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = c.at(i);
    return x;
}

Stats measure(const engine::AudioClip& c) {
    Stats s;
    const std::vector<float> x = wave(c);
    for (std::size_t i = 0; i < x.size(); ++i) {
        s.finite = s.finite && std::isfinite(x[i]);
        s.peak = std::max(s.peak, std::fabs(x[i]));
        s.rms += static_cast<double>(x[i]) * x[i];
        if (i > 0) {
            s.meanStep += std::fabs(x[i] - x[i - 1]);
            s.crossings += (x[i] >= 0) != (x[i - 1] >= 0);
        }
    }
    s.rms = std::sqrt(s.rms / static_cast<double>(x.size()));
    s.meanStep /= static_cast<double>(x.size() - 1);
    s.crossings /= c.length();
    return s;
}

class EveryClip : public ::testing::TestWithParam<SoundSpec> {};

TEST_P(EveryClip, HasItsLengthLevelAndCleanEnds) {
    const SoundSpec& spec = GetParam();
    engine::AudioClipPtr clip = SoundBank().clip(spec.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, spec.name);
    EXPECT_EQ(clip->sampleRate, SoundBank::kSampleRate);
    EXPECT_NEAR(clip->length(), spec.seconds, 1.0f / SoundBank::kSampleRate);
    Stats st = measure(*clip);
    ASSERT_TRUE(st.finite);
    EXPECT_LT(st.peak, 0.95f) << "too close to full scale";
    EXPECT_GT(st.peak, 0.3f);
    EXPECT_GT(st.rms, 0.01) << "near silent";
    const std::vector<float> x = wave(*clip);
    if (spec.loop) {
        // Across the seam the wave moves no more than it typically does from one sample to the next.
        double seam = std::fabs(x.back() - x.front());
        EXPECT_LE(seam, std::max(4.0 * st.meanStep, 0.005)) << "click at the loop seam";
    } else {
        EXPECT_LT(std::fabs(x.back()), 0.01f) << "one-shot ends on a cut";
    }
}

TEST_P(EveryClip, IsTheSameOnEveryRun) {
    const SoundSpec& spec = GetParam();
    // Calls the synthesis directly, because a bank shares a clip once made and would compare it
    // with itself.
    engine::AudioClipPtr a = SoundBank::synthesize(spec), b = SoundBank::synthesize(spec);
    EXPECT_TRUE(a->samples == b->samples);
}

// The row's name becomes part of the test's name, so GoogleTest needs names that are unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SoundBank, EveryClip, ::testing::ValuesIn(SoundBank::table().begin(), SoundBank::table().end()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SoundBank, NamesAreUniqueAndEveryAccessorGivesAClip) {
    std::set<std::string_view> names;
    for (const SoundSpec& s : SoundBank::table()) EXPECT_TRUE(names.insert(s.name).second) << s.name;
    SoundBank bank;
    // The accessors can share one list because they all have the same signature.
    for (auto get : {&SoundBank::staticNoise, &SoundBank::staticNoise2, &SoundBank::jumpscare, &SoundBank::pagePickup,
                     &SoundBank::flashlightClick, &SoundBank::reload, &SoundBank::doorOpen, &SoundBank::doorClose,
                     &SoundBank::rain, &SoundBank::nightAmbience, &SoundBank::drone1, &SoundBank::drone2})
        EXPECT_TRUE((bank.*get)());
    EXPECT_EQ(bank.clip("staticNoise"), bank.staticNoise()) << "made once, then shared";
}

TEST(SoundBank, GroupsHoldEnoughDistinctVariants) {
    SoundBank bank;
    for (Surface s : {Surface::Grass, Surface::Dirt, Surface::Stone, Surface::Wood, Surface::Sand}) {
        const auto& steps = bank.footsteps(s);
        ASSERT_GE(steps.size(), 3u) << static_cast<int>(s);
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_FALSE(steps[i]->samples == steps[0]->samples) << "variant " << i << " repeats variant 0";
    }
    const auto ambience = SoundBank::randomAmbience();
    ASSERT_GE(ambience.size(), 4u);
    const auto first = ambience[0]();
    EXPECT_TRUE(ambience[0]()->samples == first->samples) << "made afresh, the same samples";
    for (std::size_t i = 1; i < ambience.size(); ++i)
        EXPECT_FALSE(ambience[i]()->samples == first->samples) << "ambience " << i << " repeats ambience 0";
    EXPECT_GE(bank.thunder().size(), 2u);
    ASSERT_GE(bank.menuMusic().size(), 2u);
    for (const auto& track : bank.menuMusic()) EXPECT_GE(track->length(), 60.0f) << track->name;
}

// The menu's music (12 MB) and the weather's loops leave with their last holder, so a match does not
// carry the music nor the weather it is not having; the other short clips stay for the engine's life.
TEST(SoundBank, LongMusicAndWeatherAreKeptOnlyWhileHeld) {
    SoundBank bank;
    auto tracks = bank.menuMusic();
    ASSERT_FALSE(tracks.empty());
    const std::vector<std::int16_t> firstSeconds(tracks[0]->samples.begin(), tracks[0]->samples.begin() + SoundBank::kSampleRate);
    EXPECT_EQ(bank.menuMusic()[0], tracks[0]) << "shared while someone holds it";
    std::weak_ptr<const engine::AudioClip> music = tracks[0];
    std::weak_ptr<const engine::AudioClip> click = bank.flashlightClick();
    tracks.clear();
    EXPECT_TRUE(music.expired()) << "the bank let the music go with its last holder";
    EXPECT_FALSE(click.expired()) << "a short clip stays in the bank";
    for (const char* weather : {"rain", "nightAmbience", "desertWind"}) {
        auto held = bank.clip(weather);
        ASSERT_TRUE(held) << weather;
        EXPECT_EQ(bank.clip(weather), held) << weather << " is shared while someone holds it";
        const std::vector<std::int16_t> samples = held->samples;
        std::weak_ptr<const engine::AudioClip> was = held;
        held.reset();
        EXPECT_TRUE(was.expired()) << weather << " stayed in the bank";
        EXPECT_EQ(bank.clip(weather)->samples, samples) << weather << " made anew differs";
    }
    auto again = bank.menuMusic();
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(std::equal(firstSeconds.begin(), firstSeconds.end(), again[0]->samples.begin())) << "made anew, the same";
}

// A load has its sounds made on a worker ahead of asking: the clip it then gets has the very samples
// the ask would have made; rows already made or held, and unknown names, are not made again; and a
// made clip nobody took is let go at the next preparation, not kept for the engine's life.
TEST(SoundBank, PreparedClipsAreTheAsksOwnAndUntakenOnesAreLetGo) {
    SoundBank bank;
    auto heldRain = bank.clip("rain");
    const std::string_view first[] = {"jumpscare", "drone1", "rain", "footstepLava1", "jumpscare"};
    bank.prepare(first);
    EXPECT_EQ(bank.preparedUntaken(), 2u) << "the held rain, the unknown name and the repeat are skipped";
    auto jumpscare = bank.clip("jumpscare");
    EXPECT_EQ(bank.madeOnAsk(), 1u) << "only the rain, before the preparation, was made on its ask";
    EXPECT_EQ(jumpscare->samples, SoundBank().clip("jumpscare")->samples);
    EXPECT_EQ(bank.clip("jumpscare"), jumpscare) << "kept as an ask keeps it";
    bank.prepare({});
    EXPECT_EQ(bank.preparedUntaken(), 0u) << "the untaken drone is let go";
    EXPECT_EQ(bank.clip("drone1")->samples, SoundBank().clip("drone1")->samples);
    EXPECT_EQ(bank.madeOnAsk(), 2u);
}

TEST(SoundBank, UnknownNamesGiveNullAndOneLogLine) {
    vtest::LogCapture log;
    EXPECT_EQ(SoundBank().clip("footstepLava1"), nullptr);
    EXPECT_EQ(log.count("footstepLava1"), 1);
    // An out-of-range surface still walks on something.
    EXPECT_FALSE(SoundBank().footsteps(static_cast<Surface>(42)).empty());
}

TEST(SoundBank, TheSharedBankIsTheEnginesOwnAndLeavesWithIt) {
    // Compared only while its engine lives. The second engine is checked by its clip count
    // instead, because a new bank could land at the same address.
    const SoundBank* first;
    {
        vtest::EngineHarness h;
        first = &SoundBank::shared();
        EXPECT_EQ(&SoundBank::shared(), first) << "one bank per engine";
        SoundBank::shared().staticNoise();
        // Clips are made on first request: one accessor call gives a count of one, not the whole
        // table.
        EXPECT_EQ(SoundBank::shared().synthesizedCount(), 1u);
    }
    vtest::EngineHarness next;
    EXPECT_EQ(SoundBank::shared().synthesizedCount(), 0u) << "a new engine starts with an empty bank";
}

// Crude brightness (zero crossings per second) tells a swapped or broken recipe from the real one.
TEST(SoundBank, ClipsHaveTheCharacterOfTheirNames) {
    struct Darker {
        const char* dark;
        const char* bright;
    };
    const Darker pairs[] = {{"footstepDirt1", "footstepStone1"}, {"footstepWood1", "footstepGrass1"},
                            {"drone1", "staticNoise"},           {"thunder1", "rain"},
                            {"drone2", "staticNoise2"},          {"ambienceOwl", "flashlightClick"},
                            {"deathDrone", "dawnAmbience"}};
    SoundBank bank;
    for (const Darker& p : pairs)
        EXPECT_LT(measure(*bank.clip(p.dark)).crossings, measure(*bank.clip(p.bright)).crossings)
            << p.dark << " should be darker than " << p.bright;
    // The drones are bass: almost no crossings above a couple of hundred per second.
    EXPECT_LT(measure(*bank.drone1()).crossings, 400.0);
}

}  // namespace
