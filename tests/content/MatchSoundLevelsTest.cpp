// What a match sounds like on each map, through the memory audio device and mixed as a player hears
// it: the ambience alone, then the walk on every surface, the run, the fear, the breath after a run, the
// sting and the jumpscare over it. Footsteps must stand clear of the ambience, the jumpscare far over
// it, and nothing may clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "content/Scenes.hpp"
#include "engine/core/Keys.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "harness/GameHarness.hpp"
#include "harness/Listening.hpp"
#include "harness/GameStateAccess.hpp"
#include "monster/DreadSound.hpp"
#include "player/GroundDetection.hpp"
#include "monster/VantorAI.hpp"
#include "state/Vocabulary.hpp"
#include "world/WorldRandom.hpp"

namespace {

using Level = vtest::SoundLevel;

struct MapCase {
    const char* name;
    int scene;
    bool rain;
};

std::string caseName(const ::testing::TestParamInfo<MapCase>& info) {
    return std::string(info.param.name) + (info.param.rain ? "Rain" : "Dry");
}

class MatchSoundLevels : public ::testing::TestWithParam<MapCase> {
protected:
    static engine::SystemsOptions withMemoryDevice() {
        engine::SystemsOptions o;
        o.draw = false;
        o.audio.backend = engine::AudioBackend::Loopback;
        return o;
    }
    vtest::GameHarness h{content::gameScenes(), 1280, 720, withMemoryDevice()};

    /// Both channels over `seconds` of frames, `each` run before every frame.
    Level listen(double seconds, const std::function<void()>& each = {}) { return vtest::listen(h, seconds, each); }
    /// A seed whose weather toss comes out as the case asks (the toss is the match's first draw).
    static std::uint32_t seedFor(bool rain) {
        for (std::uint32_t s = 1;; ++s) {
            game::world_random::seed(s);
            if ((game::world_random::rangeAhead(0, 0, 2) == 1) == rain) return s;
        }
    }
};

TEST_P(MatchSoundLevels, FootstepsClearTheAmbienceAndTheJumpscareTowersOverItWithoutClipping) {
    if (!h.systems.audio->hasOutput()) GTEST_SKIP() << "no memory audio device: " << h.systems.audio->outputName();
    const MapCase c = GetParam();
    game::world_random::seed(seedFor(c.rain));
    vtest::menu().MainMenu.isUsingGamepad = true;  // walked with the pad's stick, as a player may
    h.load(c.scene);
    ASSERT_TRUE(h.stepUntil([] { return vtest::match().CharacterMovement.canMove; }, 30.0));
    auto& scene = h.engine.scenes().activeScene();
    auto* ai = scene.manager().findObjectOfType<game::VantorAI>();
    auto* dread = scene.manager().findObjectOfType<game::DreadSound>();
    ASSERT_TRUE(ai && dread);
    auto calm = [] { vtest::match().VantorAI.fear = 0.0f; };

    listen(2.0, calm);  // the rain's fade-in
    const Level ambience = listen(8.0, calm);
    std::printf("[ %s%s | %-22s %6.1f dBFS RMS  peak %6.1f dBFS ]\n", c.name, c.rain ? " rain" : " dry", "ambience",
                ambience.dbfs(), ambience.peakDbfs());
    auto row = [&](const char* what, const Level& l) {
        std::printf("[ %s%s | %-22s %6.1f dBFS RMS  peak %6.1f dBFS  %+5.1f dB ]\n", c.name, c.rain ? " rain" : " dry",
                    what, l.dbfs(), l.peakDbfs(), l.dbfs() - ambience.dbfs());
        EXPECT_LT(l.peak, 1.0) << what << " clips";
    };

    const int stick = static_cast<int>(engine::PadAxis::LeftY);
    // Each surface in turn under the player's feet: the ground probe is stopped and the row says what it found.
    auto* probe = scene.manager().findObjectOfType<game::GroundDetection>();
    ASSERT_TRUE(probe);
    probe->setEnabled(false);
    for (std::size_t ground = 0; ground < vocab::kSurfaces.size(); ++ground) {
        const vocab::SurfaceRow& surface = vocab::kSurfaces[ground];
        SCOPED_TRACE(surface.footstepClips);
        auto walkOn = [&] {
            calm();
            vtest::match().GroundDetection.groundNumber = static_cast<std::int32_t>(ground);
        };
        h.padAxis(stick, 1.0f);
        listen(0.5, walkOn);
        const Level walk = listen(4.0, walkOn);
        h.padAxis(stick, 0.0f);
        listen(1.0, calm);
        row((std::string("walk, ") + std::string(surface.footstepClips)).c_str(), walk);
        EXPECT_GE(walk.dbfs() - ambience.dbfs(), 6.0) << "footsteps lost in the ambience";
    }

    probe->setEnabled(true);
    // The run, straight ahead with the run button held, then the breath it leaves.
    h.padAxis(stick, 1.0f);
    auto run = [&] {
        calm();
        vtest::match().RunButton.isPressed = true;
    };
    listen(0.5, run);
    const Level running = listen(5.0, run);
    row("run", running);
    EXPECT_GE(running.dbfs() - ambience.dbfs(), 6.0);
    listen(4.0, run);
    h.padAxis(stick, 0.0f);
    vtest::match().RunButton.isPressed = false;
    listen(0.8, calm);
    row("breath after the run", listen(3.0, calm));

    for (float fear : {0.5f, 0.9f}) {
        auto hold = [fear] { vtest::match().VantorAI.fear = fear; };
        listen(1.0, hold);
        row(fear < 0.7f ? "heartbeat, fear 0.5" : "heartbeat, fear 0.9", listen(5.0, hold));
    }
    listen(3.0, calm);

    // The sting and the jumpscare on their own sources, at the levels the hunt plays them.
    dread->stingAudio->setVolume(game::DreadSound::kStingLevel * 0.4f);
    dread->stingAudio->play();
    row("sting", listen(1.5, calm));
    listen(2.0, calm);
    // A jumpscare comes with a teleport, which the meter holds back above 0.2.
    auto atJumpscare = [] { vtest::match().VantorAI.fear = 0.2f; };
    ai->jumpscareAudio->play();
    const Level jumpscare = listen(1.0, atJumpscare);
    row("jumpscare", jumpscare);
    EXPECT_GE(jumpscare.dbfs() - ambience.dbfs(), 15.0) << "the jumpscare does not stand out";
}

INSTANTIATE_TEST_SUITE_P(Maps, MatchSoundLevels,
                         ::testing::Values(MapCase{"forest", content::kForest, false},
                                           MapCase{"forest", content::kForest, true},
                                           MapCase{"desert", content::kDesert, false},
                                           MapCase{"desert", content::kDesert, true},
                                           MapCase{"farm", content::kFarming, false},
                                           MapCase{"farm", content::kFarming, true}),
                         caseName);

}  // namespace
