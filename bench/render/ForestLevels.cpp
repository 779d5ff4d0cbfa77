// The forest match (dry, calm, every subsystem) at graphics level 0 and at level 2, at 1280x720 on SDL's
// offscreen driver, in turns within each round: level 0 at its own share of the window's pixels, level 2
// at its own share (on a software renderer 70 %), level 2 at the full window (the share it takes on a
// phone's GPU) and level 0 at the full window (like for like in pixels with the one before). Each configuration starts from a freshly loaded match, so each sees the same walk-in;
// every frame is timed to glFinish. It prints each round's medians and the ratios level 2 / level 0 per
// round, then the medians of the rounds with their least and greatest.
//
//   bench_levels [--rounds N] [--frames N] [--shots DIR] [--assets DIR] [--only 0|2|2full|0full]
//
// --shots writes the last frame of each configuration in the first round; --assets draws with the shaders
// of another folder (to set two versions of a shader side by side); --only runs one configuration (for a
// profiler or an instruction count).
#include "BenchClock.hpp"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "content/Scenes.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Renderer.hpp"
#include "world/WorldRandom.hpp"

namespace {

using bench::processCpuMs;
using bench::median;

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720, kWarmUp = 10;

struct Config {
    const char* name;
    int level;
    float scale;  ///< 0: the level's own share of the window
};
const Config kConfigs[] = {{"level 0", 0, 0.0f}, {"level 2", 2, 0.0f}, {"level 2 full", 2, 1.0f}, {"level 0 full", 0, 1.0f}};
/// The ratios printed: configuration `over` / configuration `under`.
struct Ratio {
    const char* name;
    std::size_t over, under;
};
const Ratio kRatios[] = {{"level 2 / level 0", 1, 0}, {"level 2 full / level 0", 2, 0}, {"level 2 full / level 0 full", 2, 3}};

struct Timing {
    double wall = 0, cpu = 0;
};

std::string gAssets;

Timing runForest(engine::SdlPlatform& platform, const Config& c, int frames, const std::string& shot) {
    engine::Engine eng(platform, engine::SceneTable{{3, "forest", content::buildForest}});
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    options.assetDir = gAssets;
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) {
        std::fprintf(stderr, "bench_levels: %s\n", systems.drawError.c_str());
        std::exit(2);
    }
    systems.renderer.setQualityLevel(c.level);
    if (c.scale > 0) systems.renderer.setRenderScale(c.scale);
    // The weather is the match's coin toss: fixed dry, so configurations and rounds compare like with like.
    for (std::uint32_t seed = 1;; ++seed) {
        game::world_random::seed(seed);
        if (game::world_random::range(0, 2) == 0) {
            game::world_random::seed(seed);
            break;
        }
    }
    eng.scenes().loadSceneAsync(3);
    eng.frame(1.0f / 60.0f);
    for (int k = 0; k < kWarmUp; ++k) eng.frame(1.0f / 60.0f);
    glFinish();
    std::vector<double> wall, cpu;
    for (int k = 0; k < frames; ++k) {
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        eng.frame(1.0f / 60.0f);
        glFinish();
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(processCpuMs() - c0);
    }
    if (!shot.empty()) {
        systems.renderer.captureNextFrame();
        eng.frame(1.0f / 60.0f);
        const engine::Bitmap& b = systems.renderer.lastCapture();
        if (!stbi_write_png(shot.c_str(), b.width, b.height, 4, b.rgba().data(), b.width * 4))
            std::fprintf(stderr, "bench_levels: could not write %s\n", shot.c_str());
    }
    return {median(wall), median(cpu)};
}

void printSpread(const char* what, const std::vector<double>& v) {
    std::printf("%s: median %.3f (min %.3f, max %.3f)\n", what, median(v), *std::min_element(v.begin(), v.end()),
                *std::max_element(v.begin(), v.end()));
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5, frames = 90;
    std::string shots, only;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if ((s == "--rounds" || s == "--frames") && v && std::atoi(v) > 0) {
            (s == "--rounds" ? rounds : frames) = std::atoi(v);
            ++i;
        } else if ((s == "--shots" || s == "--assets" || s == "--only") && v) {
            (s == "--shots" ? shots : s == "--assets" ? gAssets : only) = v;
            ++i;
        } else {
            std::fprintf(stderr, "usage: bench_levels [--rounds N] [--frames N] [--shots DIR] [--assets DIR] [--only 0|2|2full|0full]\n");
            return 1;
        }
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatform platform;
    engine::SdlPlatform::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.hidden = true;
    o.vsync = false;
    if (!platform.open(o)) {
        std::fprintf(stderr, "bench_levels: %s\n", platform.error().c_str());
        return 2;
    }
    std::printf("forest, dry, %dx%d, %s, %d frames a configuration after %d warm-up, %d rounds\n", kWidth, kHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames, kWarmUp, rounds);
    constexpr std::size_t kCount = std::size(kConfigs);
    constexpr std::size_t kRatioCount = std::size(kRatios);
    std::vector<double> wall[kCount], cpu[kCount], ratio[kRatioCount], cpuRatio[kRatioCount];
    for (int r = 0; r < rounds; ++r) {
        std::printf("round %d:", r + 1);
        Timing t[kCount];
        for (std::size_t i = 0; i < kCount; ++i) {
            const std::string id = std::to_string(kConfigs[i].level) + (kConfigs[i].scale > 0 ? "full" : "");
            if (!only.empty() && only != id) continue;
            const std::string shot = r == 0 && !shots.empty()
                                         ? shots + "/levels-" + std::to_string(kConfigs[i].level) +
                                               (kConfigs[i].scale > 0 ? "-full" : "") + ".png"
                                         : std::string();
            t[i] = runForest(platform, kConfigs[i], frames, shot);
            wall[i].push_back(t[i].wall);
            cpu[i].push_back(t[i].cpu);
            std::printf("  %s %.2f ms (cpu %.2f)", kConfigs[i].name, t[i].wall, t[i].cpu);
        }
        if (!only.empty()) {
            std::printf("\n");
            continue;
        }
        for (std::size_t k = 0; k < kRatioCount; ++k) {
            ratio[k].push_back(t[kRatios[k].over].wall / t[kRatios[k].under].wall);
            cpuRatio[k].push_back(t[kRatios[k].over].cpu / t[kRatios[k].under].cpu);
            std::printf("  %s %.2f (cpu %.2f)", kRatios[k].name, ratio[k].back(), cpuRatio[k].back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (!only.empty()) return 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        printSpread((std::string(kConfigs[i].name) + " ms").c_str(), wall[i]);
        printSpread((std::string(kConfigs[i].name) + " cpu ms").c_str(), cpu[i]);
    }
    for (std::size_t k = 0; k < kRatioCount; ++k) {
        printSpread(kRatios[k].name, ratio[k]);
        printSpread((std::string(kRatios[k].name) + ", cpu").c_str(), cpuRatio[k]);
    }
    return 0;
}
