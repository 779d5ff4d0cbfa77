// The main menu as a returning player leaves it, drawn by the real renderer on SDL's offscreen driver
// with still pictures held, as the game runs: once the clearing has come up nothing is drawn while
// nothing happens, what the held frames show is what a drawn frame shows, and the first tap after the
// wait is drawn in the frame it lands in.
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/Scenes.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "harness/GameHarness.hpp"
#include "state/SettingsKeys.hpp"

namespace {

constexpr int kWidth = 640, kHeight = 360;

TEST(IdleMenu, HoldsItsPictureWhileNothingHappensAndDrawsTheFirstTapAtOnce) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatform window;
    engine::SdlPlatform::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    if (!window.open(o)) GTEST_SKIP() << "no GL context on the offscreen driver: " << window.error();
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    vtest::GameHarness h(content::gameScenes(), kWidth, kHeight, options);
    ASSERT_TRUE(h.systems.drawing) << h.systems.drawError;
    engine::Renderer& renderer = h.systems.renderer;
    renderer.setHoldStillPictures(true);
    // A returning player: the advertising question is answered and the brightness calibrated, so the
    // main panel stands alone over the clearing.
    h.engine.settings().setInt(keys::adsPersonalised.name, 0);
    h.engine.settings().setInt(keys::brightness.name, 5);
    h.load(content::kMainMenu);
    // The clearing fades in, the title and the pictures are painted over the first frames.
    h.stepSeconds(2.0);

    renderer.captureNextFrame();
    h.step();
    const engine::Bitmap before = renderer.takeCapture();
    ASSERT_GT(before.width, 0);
    const long long held = renderer.heldFrames();
    const long long stepped = h.framesStepped;
    h.stepSeconds(3.0);
    EXPECT_EQ(renderer.heldFrames() - held, h.framesStepped - stepped) << "frames of the still menu were drawn";
    renderer.captureNextFrame();
    h.step();
    const engine::Bitmap after = renderer.takeCapture();
    ASSERT_EQ(after.width, before.width);
    EXPECT_TRUE(after.rgba() == before.rgba()) << "the menu changed while its picture was held";
    h.step();
    ASSERT_TRUE(h.engine.pictureHeld());

    // The first tap after the wait: its press shows in the frame the finger lands in, and the
    // options (a tenth of a second after the tap, as the menu's buttons wait) in the frame they come up in.
    engine::SceneObject* button = h.engine.scenes().activeScene().find("Options Button");
    ASSERT_TRUE(button);
    const engine::Vec2 at = button->getComponent<engine::RectTransform>()->screenCenter();
    h.touchDown(5, at.x, at.y);
    h.step();
    EXPECT_FALSE(h.engine.pictureHeld()) << "the press was not drawn in the frame it landed in";
    h.touchUp(5, at.x, at.y);
    engine::SceneObject* panel = h.engine.scenes().activeScene().find("Options Panel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(h.stepUntil([&] { return panel->activeInHierarchy(); }, 0.5));
    EXPECT_FALSE(h.engine.pictureHeld()) << "the options were not drawn in the frame they came up in";
}

}  // namespace
