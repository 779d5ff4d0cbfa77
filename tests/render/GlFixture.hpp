#pragma once
// A real GL context on SDL's offscreen driver and an engine that draws into it; tests skip without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Renderer.hpp"

namespace vtest {

class GlScene {
public:
    /// @brief Opens a window of w x h (with or without alpha, multisampled or not, with or without a
    /// depth buffer); ok() false (and a reason) when there is no GL. Linked programs are kept in
    /// `programCacheDir` when one is given.
    GlScene(int w, int h, engine::SceneBuilder build, bool windowAlpha = true, int windowSamples = 0,
            const std::string& programCacheDir = {}, bool windowDepth = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatform::Options o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        o.alpha = windowAlpha;
        o.samples = windowSamples;
        o.depth = windowDepth;
        if (!platform.open(o)) {
            reason = platform.error();
            return;
        }
        eng = std::make_unique<engine::Engine>(platform, engine::SceneTable{{0, "Test", std::move(build)}});
        eng->provide<engine::Renderer>(renderer);
        eng->addSubsystem(renderer);
        if (!renderer.initDevice(engine::Renderer::defaultAssetDirectory(), programCacheDir)) {
            reason = renderer.lastError();
            return;
        }
        eng->scenes().loadSceneAsync(0);
        ready = true;
    }
    ~GlScene() {
        eng.reset();
    }
    bool ok() const { return ready; }

    /// @brief Draws one frame and returns its pixels (rows from the top).
    const engine::Bitmap& shoot() {
        renderer.captureNextFrame();
        eng->frame(1.0f / 60.0f);
        return renderer.lastCapture();
    }
    engine::Scene& scene() { return eng->scenes().activeScene(); }

    engine::SdlPlatform platform;
    engine::Renderer renderer;
    std::unique_ptr<engine::Engine> eng;
    std::string reason;
    bool ready = false;
};

/// @brief Brightness 0..255 of a pixel (x from the left, y from the top).
inline float luma(const engine::Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.pixel(x, y);
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

/// @brief Mean brightness over a square of half-size r around (x, y).
inline float meanLuma(const engine::Bitmap& b, int x, int y, int r) {
    float sum = 0;
    int n = 0;
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx)
            if (xx >= 0 && yy >= 0 && xx < b.width && yy < b.height) {
                sum += luma(b, xx, yy);
                ++n;
            }
    return n ? sum / static_cast<float>(n) : 0;
}

}  // namespace vtest

#define VANTOR_REQUIRE_GL(s) \
    if (!(s).ok()) GTEST_SKIP() << "no GL context on the offscreen driver: " << (s).reason
