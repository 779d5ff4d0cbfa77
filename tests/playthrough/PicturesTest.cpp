// The pictures a game passes through, drawn by the real renderer on SDL's offscreen driver: the
// scripted player plays a won game and a lost one, and at each moment worth seeing the frame is
// drawn and kept as a PNG in the build tree. Only those frames reach the (software) device, so the
// games run at the headless pace in between. Each picture must show something: neither black nor
// one flat colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <stb_image_write.h>

#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestMap.hpp"
#include "content/match/MatchDice.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "world/WorldRandom.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "monster/FearPicture.hpp"
#include "playthrough/ScriptedPlayer.hpp"

#ifndef VANTOR_PICTURES_DIR
#define VANTOR_PICTURES_DIR "pictures"
#endif

namespace {

using engine::Vec2;
using engine::Vec3;
using vtest::Moment;

constexpr int kWidth = 640, kHeight = 360;

struct Tone {
    double mean = 0, deviation = 0;  // of the grey level, 0..255
};

Tone toneOf(const engine::Bitmap& b) {
    double sum = 0, squares = 0;
    const double n = static_cast<double>(b.width) * static_cast<double>(b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const std::uint8_t* p = b.pixel(x, y);
            const double grey = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += grey;
            squares += grey * grey;
        }
    Tone t;
    t.mean = sum / n;
    t.deviation = std::sqrt(std::max(0.0, squares / n - t.mean * t.mean));
    return t;
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatform::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        ASSERT_TRUE(window.open(o)) << window.error();
        std::filesystem::create_directories(VANTOR_PICTURES_DIR);
    }

    /// One game on its own harness, drawing only at its moments.
    void play(std::uint32_t seed, bool wins) {
        engine::SystemsOptions options;
        options.draw = true;
        options.audio.backend = engine::AudioBackend::Simulated;
        vtest::GameHarness h(vtest::seededScenes(seed), kWidth, kHeight, options);
        ASSERT_TRUE(h.systems.drawing) << h.systems.drawError;
        h.systems.renderer.setDrawing(false);
        h.load(content::kMainMenu);
        vtest::ScriptedPlayer player(h);
        player.keepsAway = wins;
        player.takesRevive = wins;
        player.onMoment = [&](Moment m) {
            const std::string name = vtest::momentName(m);
            if (shots.count(name)) return;
            auto& renderer = h.systems.renderer;
            renderer.setDrawing(true);
            h.step(2);  // a frame or two for what the device builds on first sight
            renderer.captureNextFrame();
            h.step();
            renderer.setDrawing(false);
            const engine::Bitmap& b = renderer.lastCapture();
            const std::string file = std::string(VANTOR_PICTURES_DIR) + "/" + name + ".png";
            if (b.width > 0 && stbi_write_png(file.c_str(), b.width, b.height, 4, b.rgba().data(), b.width * 4))
                shots[name] = toneOf(b);
        };
        std::string why;
        ASSERT_TRUE(player.unlockMaps(why)) << why;
        ASSERT_TRUE(player.startMap(content::kForest, why)) << why;
        const vtest::MatchOutcome out = player.playMatch(wins ? 600.0 : 240.0);
        if (wins) {
            EXPECT_TRUE(out.won) << out.note;
            EXPECT_TRUE(player.backToMenu(why)) << why;
        } else {
            // Gave up on the offer: back at the main menu.
            EXPECT_EQ(h.engine.scenes().activeScene().name(), content::kMainMenuName) << out.note;
        }
    }

    engine::SdlPlatform window;
    std::map<std::string, Tone> shots;
};

TEST_F(Pictures, AWonAndALostGameShowEveryMomentNeitherBlackNorFlat) {
    // The lost game first: it stares the Vantor in the face, the closest look at it.
    play(2, false);
    play(1, true);
    for (Moment m : {Moment::Menu, Moment::Intro, Moment::FirstPage, Moment::VantorClose, Moment::Death, Moment::ReviveOffer,
                     Moment::Win}) {
        const std::string name = vtest::momentName(m);
        ASSERT_TRUE(shots.count(name)) << "no picture of " << name;
        const Tone t = shots[name];
        std::printf("%-13s mean grey %5.1f, deviation %5.1f\n", name.c_str(), t.mean, t.deviation);
        // A night world is dark, but never this dark: black is a world that was not drawn.
        EXPECT_GT(t.mean, 3.0) << name << " is black";
        EXPECT_GT(t.deviation, 5.0) << name << " is one flat colour";
    }
}

// The meshes a scene's renderers draw.
std::set<engine::MeshPtr> sceneMeshes(engine::Scene& scene) {
    std::set<engine::MeshPtr> found;
    for (const auto& o : scene.objects())
        if (auto* r = o->getComponent<engine::MeshRenderer>(); r && r->mesh()) found.insert(r->mesh());
    return found;
}

// The textures a scene's renderers draw with.
std::set<engine::BitmapPtr> sceneTextures(engine::Scene& scene) {
    std::set<engine::BitmapPtr> found;
    for (const auto& o : scene.objects())
        if (auto* r = o->getComponent<engine::MeshRenderer>())
            if (r->material() && r->material()->texture) found.insert(r->material()->texture);
    return found;
}

// A map's textures are kept by the engine for every match on it, and a device takes their pixels at
// the first draw: a map loaded again (its renderers made afresh with the same textures, its far pines
// on the card painted from them) draws the same frame as the first load, from what only the device
// holds. Its ground's and trees' meshes are made afresh for each load and go the same way. Reading
// pixels or vertices that were let go stops the program, so that would fail the test as well.
TEST_F(Pictures, AMapLoadedAgainDrawsTheSameFromPixelsOnlyTheDeviceHolds) {
    constexpr std::size_t kWorldFrom = kHeight / 2 + 20;
    for (const int map : {content::kForest, content::kDesert, content::kFarming}) {
        SCOPED_TRACE("map " + std::to_string(map));
        engine::SystemsOptions options;
        options.draw = true;
        options.audio.backend = engine::AudioBackend::Simulated;
        vtest::GameHarness h(vtest::seededScenes(3), kWidth, kHeight, options);
        ASSERT_TRUE(h.systems.drawing) << h.systems.drawError;
        auto shoot = [&] {
            h.step(20);
            h.systems.renderer.captureNextFrame();
            h.step();
            return h.systems.renderer.takeCapture();
        };
        h.load(map);
        const engine::Bitmap first = shoot();
        ASSERT_GT(first.width, 0);
        const std::set<engine::BitmapPtr> drawn = sceneTextures(h.engine.scenes().activeScene());
        int released = 0;
        for (const auto& t : drawn) released += t->released() ? 1 : 0;
        EXPECT_GT(released, 3) << "the map's textures are still in memory after they were drawn";
        const std::set<engine::MeshPtr> meshes = sceneMeshes(h.engine.scenes().activeScene());
        int meshesReleased = 0;
        for (const auto& m : meshes) meshesReleased += m->released() ? 1 : 0;
        EXPECT_GT(meshesReleased, 0) << "the map's ground is still in memory after it was drawn";

        h.load(content::kMainMenu);
        shoot();
        h.load(map);
        const engine::Bitmap again = shoot();
        const std::set<engine::BitmapPtr> redrawn = sceneTextures(h.engine.scenes().activeScene());
        int kept = 0;
        for (const auto& t : redrawn) kept += drawn.count(t) > 0 && t->released() ? 1 : 0;
        EXPECT_GT(kept, 3) << "the second load made the map's textures again";
        ASSERT_EQ(again.width, first.width);
        // The sky and the rain move with the engine's clock, which runs on across loads: the rows under
        // them, where the ground, the paths and the pieces are, must be the same to the byte.
        int differ = 0;
        const auto row = static_cast<std::size_t>(first.width) * 4;
        for (std::size_t i = row * kWorldFrom; i < first.rgba().size(); ++i) differ += first.rgba()[i] != again.rgba()[i] ? 1 : 0;
        EXPECT_EQ(differ, 0) << "bytes that differ between the first load's frame and the second's";
    }
}

// A player who has just walked in and turns round on the spot sees at least three of the map's
// landmarks, as shapes against the night or by their warm lights, before taking a step. A landmark
// counts as seen at a heading when taking its parts and lights out of the scene changes the picture;
// the weather is dry (rain streaks would change every picture) and nothing else moves between shots.
TEST_F(Pictures, AFullTurnWhereTheWalkInEndsShowsAtLeastThreeLandmarks) {
    struct MapCase {
        int buildIndex;
        const char* name;
        std::function<content::MapLayout()> layout;
    };
    const MapCase maps[] = {
        {content::kForest, "forest", [] { static const auto f = content::makeForestLayout(); return content::forestMap(f); }},
        {content::kDesert, "desert", [] { static const auto d = content::makeDesertLayout(); return content::desertMap(d); }},
        {content::kFarming, "farm", [] { static const auto f = content::makeFarmLayout(); return content::farmMap(f); }},
    };
    // The first seed whose weather toss comes up dry.
    std::uint32_t dry = 1;
    for (;; ++dry) {
        game::world_random::seed(dry);
        if (game::world_random::range(0, 2) == 0) break;
    }
    for (const MapCase& c : maps) {
        SCOPED_TRACE(c.name);
        const content::MapLayout layout = c.layout();
        engine::SystemsOptions options;
        options.draw = true;
        options.audio.backend = engine::AudioBackend::Simulated;
        const std::uint32_t seed = dry;
        vtest::GameHarness h(content::withMatchDice(content::gameScenes(),
                                                    [seed](const engine::SceneEntry& row) -> std::optional<std::uint32_t> {
                                                        if (row.buildIndex == content::kMainMenu) return std::nullopt;
                                                        return seed;
                                                    }),
                             kWidth, kHeight, options);
        ASSERT_TRUE(h.systems.drawing) << h.systems.drawError;
        h.systems.renderer.setDrawing(false);
        h.load(c.buildIndex);
        h.stepSeconds(14.0);  // the walk-in, and the hint after it
        engine::Scene& scene = h.engine.scenes().activeScene();
        engine::SceneObject* player = scene.find("Player");
        ASSERT_NE(player, nullptr);
        const Vec3 stand = player->transform().position();
        // The lens's grain moves every frame, over the whole picture. Held where the walk-in left it, it
        // stays in every shot, as a player sees it, and a pair of shots differs only by what was taken away.
        auto* lens = h.engine.scenes().findObjectOfType<game::FearPicture>();
        ASSERT_NE(lens, nullptr);
        lens->setEnabled(false);
        EXPECT_LT(glm::length(Vec2(stand.x, stand.z) - Vec2(layout.walkInEnd.x, layout.walkInEnd.z)), 1.5f) << "the walk-in ended elsewhere";

        // Frames of no time: the stars, the sky and the interface hold still between a pair of shots.
        auto shoot = [&] {
            h.systems.renderer.setDrawing(true);
            h.step(2, 0.0f);
            h.systems.renderer.captureNextFrame();
            h.step(1, 0.0f);
            h.systems.renderer.setDrawing(false);
            return h.systems.renderer.takeCapture();
        };
        auto differing = [](const engine::Bitmap& a, const engine::Bitmap& b) {
            int n = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    const std::uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
                    int d = 0;
                    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(static_cast<int>(p[k]) - static_cast<int>(q[k])));
                    n += d > 6 ? 1 : 0;
                }
            return n;
        };
        // What a landmark is made of: its named parts and the warm lights by it.
        auto partsOf = [&](const content::Landmark& l) {
            std::vector<engine::SceneObject*> parts;
            for (const auto& o : scene.objects()) {
                const Vec3 at = o->transform().position();
                if (glm::length(Vec2(at.x, at.z) - Vec2(l.position.x, l.position.z)) > l.radius + 3.0f || !o->activeSelf()) continue;
                const bool named = std::find(l.parts.begin(), l.parts.end(), o->name()) != l.parts.end();
                if (named || o->name() == "Warm Light") parts.push_back(o.get());
            }
            return parts;
        };
        std::set<std::string> seen;
        for (int k = 0; k < 8; ++k) {
            player->transform().setPosition(stand);
            player->transform().setRotation(engine::angleAxis(45.0f * static_cast<float>(k), {0, 1, 0}));
            h.step(1);
            for (const content::Landmark& l : layout.landmarks) {
                const std::string name(loc::text(l.name));
                if (seen.count(name)) continue;
                const auto parts = partsOf(l);
                ASSERT_FALSE(parts.empty()) << name << " has no parts in the scene";
                const engine::Bitmap base = shoot();
                ASSERT_GT(base.width, 0);
                // What changes between two shots with nothing taken away is the floor a landmark must clear.
                const int noise = differing(base, shoot());
                for (auto* o : parts) o->setActive(false);
                const int changed = differing(base, shoot());
                for (auto* o : parts) o->setActive(true);
                // A warm light at 50 m is a few pixels of this picture: a few pixels are a seen light.
                if (changed > std::max(8, 3 * noise + 4)) {
                    seen.insert(name);
                    std::printf("%-7s heading %3d: %s (%d pixels)\n", c.name, 45 * k, name.c_str(), changed);
                }
            }
        }
        EXPECT_GE(seen.size(), 3u) << "landmarks seen from where the walk-in ends";
    }
}

}  // namespace
