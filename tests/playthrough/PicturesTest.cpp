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
#include <set>
#include <string>

#include <stb_image_write.h>

#include "content/Scenes.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "playthrough/ScriptedPlayer.hpp"

#ifndef VANTOR_PICTURES_DIR
#define VANTOR_PICTURES_DIR "pictures"
#endif

namespace {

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

}  // namespace
