/*
 * Checks the weather of a match and the small world effects around it: rain, thunder light,
 * ambience, the frame counter and a turning vane. Whether it rains, how long the ambience waits
 * and which clip it plays all come from one shared random sequence, so tests seed world_random
 * before a load or a cue to make the outcome repeatable. They then run frames and watch volumes,
 * clips and the light's state, timing events from a moment read just after the load. The last
 * suite repeats the thunder test for several frame times, with and without reduced flashing.
 */
#include <algorithm>

#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/Flashes.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/FrameRate.hpp"
#include "world/Mill01Vent.hpp"
#include "world/RainManager.hpp"
#include "world/RandomAmbienceSound.hpp"
#include "world/WorldFixture.hpp"
#include "world/WorldRandom.hpp"

using namespace engine;

namespace {

struct WeatherTest : vtest::WorldTest {
    game::RainManager& rain() { return *world.rain; }
    AudioSource& rainSound() { return *rain().object().getComponent<AudioSource>(); }
    ParticleSystem& particles() { return *rain().object().getComponent<ParticleSystem>(); }
    /// Loads a match whose coin toss came up `rainy`.
    void match(bool rainy) {
        // Tries seeds from 1 upward, loading a scene for each, and stops at the first whose toss
        // matches. The loop has no other end, so both outcomes must be reachable.
        for (std::uint32_t seed = 1;; ++seed) {
            game::world_random::seed(seed);
            h.load(3);
            if ((rain().canRain == 1) == rainy) return;
        }
    }
};

TEST_F(WeatherTest, AboutHalfOfManyMatchesAreRainy) {
    int rainy = 0;
    const int matches = 200;
    for (int i = 0; i < matches; ++i) {
        // The seeds are fixed at 1000 to 1199, so the tally is the same on every run and the
        // bounds of 81 to 119 cannot fail by chance.
        game::world_random::seed(static_cast<std::uint32_t>(1000 + i));
        h.load(3);
        ASSERT_TRUE(rain().canRain == 0 || rain().canRain == 1);
        rainy += rain().canRain;
    }
    EXPECT_GT(rainy, 80);
    EXPECT_LT(rainy, 120);
}

TEST_F(WeatherTest, ADryMatchHasNoRainAndTheNightAtAQuarter) {
    match(false);
    h.stepSeconds(3);
    EXPECT_FALSE(particles().isPlaying());
    EXPECT_EQ(rainSound().volume(), 0.0f);
    EXPECT_FLOAT_EQ(world.ambience->volume(), 0.25f);
    EXPECT_TRUE(world.ambience->isPlaying());
    EXPECT_FALSE(rainSound().isPlaying()) << "no rain to hear, none playing";
    EXPECT_FALSE(rainSound().clip) << "nor held";
    EXPECT_FALSE(rain().thunderPending());
    // Together with the 3 seconds above this makes 48, past the 42.6 at which a rainy match
    // flashes.
    h.stepSeconds(45);
    EXPECT_FALSE(world.thunderLight->enabled());
}

TEST_F(WeatherTest, ARainyMatchFadesTheRainInOverTheNightAndFlashesOnceAtFortyTwoPointSix) {
    match(true);
    const double start = h.engine.time().time;
    EXPECT_TRUE(particles().isPlaying());
    EXPECT_EQ(world.ambience->volume(), 0.0f);
    EXPECT_FALSE(world.ambience->isPlaying()) << "the dry night under the rain is never heard";
    EXPECT_FALSE(world.ambience->clip);
    h.stepSeconds(1.3);
    EXPECT_FLOAT_EQ(rainSound().volume(), game::RainManager::rainVolume);
    EXPECT_TRUE(rainSound().isPlaying());

    // Pausing holds the ambience countdown but not the thunder.
    vtest::match().GameMenu.isPaused = true;
    int flashes = 0;
    double firstOn = -1, firstOff = -1;
    bool was = false;
    while (h.engine.time().time - start < 60) {
        h.step();
        const bool on = world.thunderLight->enabled();
        const double t = h.engine.time().time - start;
        // Only a change from off to on counts, so a flash lasting several frames counts once.
        if (on && !was) {
            ++flashes;
            if (firstOn < 0) firstOn = t;
        }
        if (!on && was && firstOff < 0) firstOff = t;
        was = on;
        EXPECT_EQ(world.ambience->volume(), 0.0f);
    }
    EXPECT_EQ(flashes, 1);
    // On at 42.6 and off at 42.8: the flash lasts 0.2 seconds. The tolerance of 0.03 covers almost
    // two frames of a sixtieth of a second.
    EXPECT_NEAR(firstOn, 42.6, 0.03);
    EXPECT_NEAR(firstOff, 42.8, 0.03);
}

TEST_F(WeatherTest, ASilentRainSoundGivesOneThunderAtATimeNotAFlashEveryFrame) {
    match(true);
    // As with no sound device, or the sound paused behind the app's back.
    rainSound().stop();
    rainSound().loop = false;
    std::vector<double> flashes;
    bool was = false;
    // 200 seconds at sixty frames a second. Thunders 42.6 seconds apart give about four flashes in
    // that time, which the bound of five below allows; one per frame would far exceed it.
    for (int i = 0; i < 60 * 200; ++i) {
        h.step();
        const bool on = world.thunderLight->enabled();
        if (on && !was) flashes.push_back(h.engine.time().time);
        was = on;
    }
    ASSERT_FALSE(flashes.empty());
    EXPECT_LE(flashes.size(), 5u);
    // Any four flashes in a row must span more than a second, which means at most three within
    // one.
    for (std::size_t i = 0; i + 3 < flashes.size(); ++i) EXPECT_GT(flashes[i + 3] - flashes[i], 1.0);
}

TEST_F(WeatherTest, TheFirstAmbienceClipComesBetweenEighteenAndThirtyNineSeconds) {
    for (std::uint32_t seed : {3u, 17u, 99u, 1234u, 4242u}) {
        game::world_random::seed(seed);
        h.load(3);
        auto& source = *world.randomAmbience->randomAmbienceSource;
        const double start = h.engine.time().time;
        while (!source.isPlaying() && h.engine.time().time - start < 45) h.step();
        // Loading already ran one frame before start was read, so that frame is added back. The 45
        // second limit in the loop turns a cue that stays away into a failed check instead of an
        // endless run.
        const double at = h.engine.time().time - start + vtest::EngineHarness::kFrame;
        EXPECT_GE(at, 18.0) << seed;
        EXPECT_LE(at, 39.1) << seed;
        ASSERT_TRUE(source.isPlaying());
        ASSERT_TRUE(source.clip);
        EXPECT_TRUE(source.clip->name.starts_with("ambience")) << source.clip->name;
        EXPECT_GE(world.randomAmbience->timeToPlayAudio, 18);
        EXPECT_LE(world.randomAmbience->timeToPlayAudio, 39);
    }
}

// A cue plays the clip the dice pick at its moment, sample for sample as the bank makes it, in the frame
// it falls due, and lets it go once it has played. When nothing else throws the dice in between, that
// clip is the one made ahead; when something does, the right one is made on the spot all the same.
TEST_F(WeatherTest, ACuePlaysTheClipTheDicePickOnTimeAndLetsItGoOnceItHasPlayed) {
    struct Case {
        std::uint32_t seed;
        bool otherThrow;  ///< someone else throws the dice after the clip is made ahead
    };
    const auto makers = content::SoundBank::randomAmbience();
    const auto n = static_cast<std::int32_t>(makers.size());
    using Ambience = game::RandomAmbienceSound;
    for (Case c : {Case{3, false}, Case{17, false}, Case{99, false}, Case{1234, true}, Case{4242, true},
                   Case{77, true}, Case{5, true}}) {
        game::world_random::seed(c.seed);
        h.load(3);
        auto& random = *world.randomAmbience;
        auto& source = *random.randomAmbienceSource;
        // Fresh dice from here: the cue throws the wait till the next one, then its pick.
        const std::uint32_t dice = c.seed * 7919u + 1;
        // Replays the cue's own throws from the same seed and returns the pick: first the throws
        // of others, then the wait, then the clip. The order matters, since each throw moves the
        // sequence on. It leaves the dice used up, so they must be seeded again before the scene
        // runs on.
        auto pickAfter = [&](int otherThrows) {
            game::world_random::seed(dice);
            for (int i = 0; i < otherThrows; ++i) game::world_random::range(0, 1000);
            game::world_random::range(Ambience::shortestWait, Ambience::longestWaitBelow);
            return game::world_random::range(0, n);
        };
        // The clip made ahead, which assumes nobody else throws; expected is what the dice give
        // when the cue falls due.
        const std::int32_t guess = pickAfter(0);
        const std::int32_t expected = pickAfter(c.otherThrow ? 1 : 0);
        game::world_random::seed(dice);

        const float due = static_cast<float>(random.timeToPlayAudio);
        while (random.time < due - Ambience::makeAhead + 1.0f) h.step();
        ASSERT_FALSE(source.isPlaying()) << c.seed;
        // Thrown one second after the make-ahead moment, so the clip is already chosen and this
        // throw shifts the sequence under it.
        if (c.otherThrow) game::world_random::range(0, 1000);
        float before = random.time;
        // The countdown starts over when a cue falls due, so a time lower than before ends the
        // loop even if no sound started. After it, before holds the countdown as it stood ahead of
        // the cue's frame.
        while (!source.isPlaying() && random.time >= before) {
            before = random.time;
            h.step();
        }
        ASSERT_TRUE(source.isPlaying()) << c.seed;
        EXPECT_LT(before, due) << c.seed;
        // With the check above, this pins the cue to one frame: the countdown was short of due
        // before it and reaches due within it.
        EXPECT_GE(before + vtest::EngineHarness::kFrame, due) << c.seed << ": the cue is late or early";
        ASSERT_TRUE(source.clip);
        // The maker builds the clip anew, so the comparison is by samples and not by pointer.
        EXPECT_TRUE(source.clip->samples == makers[static_cast<std::size_t>(expected)]()->samples)
            << c.seed << ": " << source.clip->name << " is not the clip the dice picked";
        // Compared with guess == expected and not with otherThrow, because a shifted sequence can
        // still land on the same clip by chance.
        EXPECT_EQ(random.lastCueMadeAhead(), guess == expected) << c.seed;

        // A weak pointer watches the clip without keeping it alive, so it expires only if every
        // other holder has let go.
        const std::weak_ptr<const AudioClip> played = source.clip;
        h.stepSeconds(source.clip->length() + 0.1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(played.expired()) << c.seed << ": the played clip is still held";
    }
}

TEST_F(WeatherTest, PausingHoldsTheAmbienceCountdownWhereItStands) {
    auto& ambience = *world.randomAmbience;
    // The wait is fixed at 20 so the sums are known: 10 seconds before the pause and 10.1 after it
    // make 20.1. Had the 30 paused seconds counted, the clip would have started during the pause.
    ambience.timeToPlayAudio = 20;
    h.stepSeconds(10);
    const float counted = ambience.time;
    vtest::match().GameMenu.isPaused = true;
    h.stepSeconds(30);
    EXPECT_EQ(ambience.time, counted);
    EXPECT_FALSE(ambience.randomAmbienceSource->isPlaying());
    vtest::match().GameMenu.isPaused = false;
    h.stepSeconds(10.1);
    EXPECT_TRUE(ambience.randomAmbienceSource->isPlaying());
}

TEST_F(WeatherTest, TheFrameCounterReadsSixtyAtSixtyAndOneAfterALongFrame) {
    auto& fps = *culling.frameRate;
    fps.object().setActive(true);
    auto& label = *fps.object().getComponent<Text>();
    h.step(31);
    EXPECT_EQ(label.text, "FPS: 60");
    // Refreshed about every half second: the accumulators start over at each refresh.
    h.step(25);
    // Emptied shortly before the second refresh is due, so the text found six frames later must
    // have been written anew.
    label.text.clear();
    h.step(6);
    EXPECT_EQ(label.text, "FPS: 60");
    while (fps.accumulatedFrameCount != 0) h.step();
    // The loop above waits for empty accumulators, so this frame is measured alone: 1 / 0.7 is
    // about 1.4 and reads 1. Measured in game time, capped at 0.5, it would read 2.
    h.step(1, 0.7f);  // longer than the engine's half-second cap on game time
    EXPECT_EQ(label.text, "FPS: 1");
}

TEST_F(WeatherTest, TheFrameCounterIsHiddenUnlessTheDeveloperOptionIsOn) {
    EXPECT_FALSE(culling.frameRate->object().activeSelf());
    // The option is stored before the load, and the counter is looked up again afterwards because
    // the scene is new.
    h.engine.settings().setInt("showFrameRate", 1);
    h.load(3);
    EXPECT_TRUE(culling.frameRate->object().activeSelf());
}

TEST(Mill01Vent, TheVaneTurnsAboutItsOwnZAxisPausedOrNot) {
    game::Mill01Vent* vent = nullptr;
    vtest::GameHarness h(engine::SceneTable{{3, "", [&vent](engine::Scene& s) {
                                                 auto& mill = s.createObject("Mill");
                                                 // The parent is turned a quarter about y so that the
                                                 // vane's own z axis differs from the world's; a turn
                                                 // about the world axis would give another local
                                                 // rotation.
                                                 mill.transform().setRotation(angleAxis(90, {0, 1, 0}));
                                                 auto& vane = s.createObject("Vane", &mill);
                                                 vent = &vane.addComponent<game::Mill01Vent>();
                                                 vent->speedRot = 45;
                                             }}});
    h.load(3);
    vtest::match().GameMenu.isPaused = true;
    // The load's own frame and these 119 make 120, or two seconds: 45 degrees a second gives the
    // 90 expected below.
    h.step(119);  // two seconds in all
    const Quat expect = angleAxis(90.0f, {0, 0, 1});
    const Quat got = vent->transform().localRotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(got, expect)), 1.0f, 1e-4f);
}

}  // namespace

// Reduced flashing: the thunder's light swells to a third of its strength and back instead of
// switching on at full, every frame's step within the cap whatever the frame time (a long frame slows
// the swell), still once a storm, at the same moment; no case flashes more than three times a second.
struct ThunderCase {
    const char* name;
    float frame;
    bool reduced;
    bool silentRain;  ///< a rain sound that does not play asks for thunder after thunder
};

class ThunderFlash : public WeatherTest, public ::testing::WithParamInterface<ThunderCase> {
protected:
    void SetUp() override {
        // Stored before the base SetUp and before match() loads its scenes, so the rain starts
        // with the choice already made.
        if (GetParam().reduced) h.engine.settings().setInt("reducedFlashing", 1);
        WeatherTest::SetUp();
    }
};

TEST_P(ThunderFlash, IsCappedPerFrameWithReducedFlashing) {
    const ThunderCase& c = GetParam();
    match(true);
    ASSERT_EQ(rain().reducedFlashing(), c.reduced);
    if (c.silentRain) {
        rainSound().stop();
        rainSound().loop = false;
    }
    engine::Light& light = *world.thunderLight;
    // Read before the first flash, because a reduced flash changes the intensity while it swells.
    const float full = light.intensity;
    const float peak = full * game::RainManager::reducedPeakShare;
    // The light rises to its peak in half the flash time and falls in the other half, so this is
    // the steepest change per second allowed.
    const float rate = peak / (game::RainManager::flashSeconds * 0.5f);
    const double start = h.engine.time().time;
    std::vector<std::pair<double, float>> brightness;
    float before = 0.0f, brightest = 0.0f;
    double firstOn = -1;
    // 140 seconds leave room for three thunders 42.6 apart (127.8) when the rain is silent; 46
    // cover the single one otherwise.
    while (h.engine.time().time - start < (c.silentRain ? 140.0 : 46.0)) {
        h.step(1, c.frame);
        // A light that is switched off counts as dark whatever its intensity, so switching on is
        // measured as a step up from zero.
        const float now = light.enabled() ? light.intensity : 0.0f;
        const double t = h.engine.time().time - start;
        if (now > 0 && firstOn < 0) firstOn = t;
        if (c.reduced) {
            // A long frame earns no larger step than longestStep allows, so at 0.25 seconds the
            // swell stretches over more frames instead of jumping.
            EXPECT_LE(std::abs(now - before), rate * std::min(c.frame, game::RainManager::longestStep) + 1e-4f) << "at " << t;
        }
        brightest = std::max(brightest, now);
        before = now;
        brightness.push_back({t, now / full});
    }
    // This decides only the unreduced case, which must reach full strength; a reduced one is
    // compared with itself here and judged by the two bounds below.
    EXPECT_FLOAT_EQ(brightest, c.reduced ? brightest : full);
    if (c.reduced) {
        EXPECT_LE(brightest, peak + 1e-4f);
        // Coarse frames may step past the exact peak, so a reduced flash has to reach only 0.3 of
        // it to count as visible.
        EXPECT_GT(brightest, peak * 0.3f) << "the thunder no longer shows at all";
    }
    // The tolerance grows with the frame time: about 0.06 seconds at sixty frames a second, 0.53
    // with frames of 0.25.
    EXPECT_NEAR(firstOn, game::RainManager::thunderAfter, c.frame * 2 + 0.03);
    EXPECT_EQ(light.intensity, full) << "the light's own strength is given back after the flash";
    EXPECT_LE(vtest::mostFlashesInASecond(brightness, 0.1f), 3);
}

// The rows vary one thing at a time around Reduced60: frame time, silent rain, or the option
// switched off. The last argument turns each row's name into the test's suffix, so names must be
// unique and made of characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Storm, ThunderFlash,
                         ::testing::Values(ThunderCase{"Reduced60", 1 / 60.0f, true, false},
                                           ThunderCase{"Reduced30", 1 / 30.0f, true, false},
                                           ThunderCase{"ReducedLongFrames", 0.25f, true, false},
                                           ThunderCase{"ReducedSilentRain", 1 / 60.0f, true, true},
                                           ThunderCase{"AsItComes", 1 / 60.0f, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });
