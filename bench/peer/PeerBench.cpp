// The race scene (PeerScene.hpp) drawn two ways at 1280x720 on SDL's offscreen driver, in one window, in
// turns: through the engine (scene objects, MeshRenderers, a Light, a Camera, the Renderer) and through a
// bare GL loop (RawLoop.hpp). Every frame is timed to glFinish. Each round runs both from the same first
// frame of the turn; the ratio is taken within the round, so a machine's drift between rounds cancels.
//
//   bench_peer [--rounds N] [--frames N] [--only engine|raw] [--per-box] [--forest] [--shots DIR]
//   bench_peer --scene-file FILE [--frames N]
//   bench_peer --compare A.png B.png
//
// Exits 3 when the two pictures differ (over 0.1 % RMSE): the paths would no longer do the same work.
// --per-box draws the raw loop one box a draw instead of instanced; --forest adds the forest match at
// quality level 2 to each round and prints its frame over the engine's; --shots writes both pictures.
// --scene-file writes the scene as numbers (meshes, box matrices, the eye's view for every frame of a round
// and the shot after it, the light and fog uniforms) for another engine to draw exactly, and exits.
// --compare prints two pictures' RMSE (percent of full scale, colour channels) and exits 3 over 0.1 %.
#include "BenchClock.hpp"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ctime>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "PeerScene.hpp"
#include "RawLoop.hpp"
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
constexpr int kWarmUp = 10;
constexpr double kSamePictureRmse = 0.1;  // percent; the two agree to about 0.003

struct Args {
    int rounds = 3, frames = 360;
    bool engine = true, raw = true, perBox = false, forest = false;
    std::string shots, sceneFile, compare[2];
};

struct Timing {
    double median = 0, mean = 0, worst = 0;
    /// Processor time of the whole process (every thread, llvmpipe's too) per frame, median: on a software
    /// renderer the work a frame takes, whatever else the machine runs.
    double cpu = 0;
    int triangles = 0, drawCalls = 0;
};

Timing summarize(std::vector<double> ms, std::vector<double> cpu) {
    Timing t;
    t.cpu = median(std::move(cpu));
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.worst = ms.back();
    for (double m : ms) t.mean += m;
    t.mean /= static_cast<double>(ms.size());
    return t;
}

// One timed frame: wall and processor milliseconds from the call to glFinish.
struct Sample {
    double ms, cpu;
};
Sample timeOne(const std::function<void()>& frame) {
    auto t0 = Clock::now();
    double c0 = processCpuMs();
    frame();
    glFinish();
    return {std::chrono::duration<double, std::milli>(Clock::now() - t0).count(), processCpuMs() - c0};
}

// Warm-up frames, then `frames` timed ones of each path, frame k of one straight after frame k of the
// other, so both meet the same machine; `paths[i](k)` draws and presents frame k of the turn.
std::vector<Timing> timeInTurns(int frames, const std::vector<std::function<void(int)>>& paths,
                                std::vector<double>* pairRatios = nullptr) {
    for (int k = 0; k < kWarmUp; ++k)
        for (const auto& p : paths) p(k);
    glFinish();
    std::vector<std::vector<double>> ms(paths.size()), cpu(paths.size());
    for (int k = kWarmUp; k < kWarmUp + frames; ++k) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Sample s = timeOne([&] { paths[i](k); });
            ms[i].push_back(s.ms);
            cpu[i].push_back(s.cpu);
        }
        if (pairRatios && paths.size() == 2) pairRatios->push_back(ms[0].back() / ms[1].back());
    }
    std::vector<Timing> out;
    for (std::size_t i = 0; i < paths.size(); ++i) out.push_back(summarize(ms[i], cpu[i]));
    return out;
}

engine::Bitmap readWindow() {
    engine::Bitmap out(peer::kWidth, peer::kHeight);
    std::vector<std::uint8_t> rows(out.rgba().size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, peer::kWidth, peer::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const auto stride = static_cast<std::size_t>(peer::kWidth) * 4;
    for (int y = 0; y < peer::kHeight; ++y)
        std::memcpy(&out.rgba()[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(peer::kHeight - 1 - y) * stride], stride);
    return out;
}

struct Pictures {
    engine::Bitmap engine, raw;
};

// The engine's renderer on the scene, fresh for each round as a level load would make it.
struct EnginePath {
    engine::Engine eng;
    engine::Renderer renderer;
    explicit EnginePath(engine::Platform& p) : eng(p, engine::SceneTable{{0, "peer", peer::build}}) {
        eng.provide<engine::Renderer>(renderer);
        eng.addSubsystem(renderer);
    }
    bool start() {
        if (!renderer.initDevice(engine::Renderer::defaultAssetDirectory())) return false;
        // The window's full size (even on a software renderer, where level 2 draws at less) and no
        // multisampling, like for like with the raw loop.
        renderer.setQualityLevel(2);
        renderer.setRenderScale(1.0f);
        renderer.setAntiAliasing(0);
        eng.scenes().loadSceneAsync(0);
        return true;
    }
};

struct Round {
    Timing engine, raw;
    double pairRatio = 0;  ///< median over frames of engine frame k / raw frame k
};

// The two paths in turns (or one alone); with `shot`, one more frame of each from the same view.
Round runRound(engine::SdlPlatform& platform, const Args& args, Pictures* shot) {
    std::optional<EnginePath> path;
    std::optional<peer::RawLoop> raw;
    std::vector<std::function<void(int)>> paths;
    if (args.engine) {
        path.emplace(platform);
        if (!path->start()) {
            std::fprintf(stderr, "bench_peer: %s\n", path->renderer.lastError().c_str());
            std::exit(2);
        }
        paths.push_back([&](int k) {
            peer::showFrame(k);
            path->eng.frame(1.0f / 60.0f);
        });
    }
    if (args.raw) {
        raw.emplace(!args.perBox);
        if (!raw->ok()) std::exit(2);
        paths.push_back([&](int k) {
            raw->draw(peer::viewAt(peer::yawAt(k)));
            platform.present();
        });
    }
    std::vector<double> pairs;
    std::vector<Timing> t = timeInTurns(args.frames, paths, &pairs);
    Round r;
    std::size_t i = 0;
    if (args.engine) {
        r.engine = t[i++];
        r.engine.triangles = path->renderer.stats().triangles;
        r.engine.drawCalls = path->renderer.stats().drawCalls;
    }
    if (args.raw) {
        r.raw = t[i];
        r.raw.triangles = raw->triangles();
        r.raw.drawCalls = raw->drawCalls();
    }
    r.pairRatio = median(pairs);
    if (shot && path && raw) {
        // One more frame of the turn from each; the raw loop's own view matrix is on trial here too.
        const int k = kWarmUp + args.frames;
        peer::showFrame(k);
        path->renderer.captureNextFrame();
        path->eng.frame(1.0f / 60.0f);
        shot->engine = path->renderer.lastCapture();
        raw->draw(peer::viewAt(peer::yawAt(k)));
        shot->raw = readWindow();
        platform.present();
    }
    return r;
}

// The forest match with every subsystem at quality level 2, dry, as bench_render times it.
Timing runForest(engine::SdlPlatform& platform, int frames) {
    engine::Engine eng(platform, engine::SceneTable{{3, "forest", content::buildForest}});
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) {
        std::fprintf(stderr, "bench_peer: %s\n", systems.drawError.c_str());
        std::exit(2);
    }
    systems.renderer.setQualityLevel(2);
    // The weather is the match's coin toss: fixed dry here (bench_render times the rain), so rounds and
    // runs compare like with like.
    for (std::uint32_t seed = 1;; ++seed) {
        game::world_random::seed(seed);
        if (game::world_random::range(0, 2) == 0) {
            game::world_random::seed(seed);
            break;
        }
    }
    eng.scenes().loadSceneAsync(3);
    eng.frame(1.0f / 60.0f);
    Timing t = timeInTurns(frames, {[&](int) { eng.frame(1.0f / 60.0f); }}).front();
    t.triangles = systems.renderer.stats().triangles;
    t.drawCalls = systems.renderer.stats().drawCalls;
    return t;
}

double rmsePercent(const engine::Bitmap& a, const engine::Bitmap& b) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.rgba().size() && i < b.rgba().size(); ++i) {
        if (i % 4 == 3) continue;
        double d = static_cast<double>(a.rgba()[i]) - static_cast<double>(b.rgba()[i]);
        sum += d * d;
        ++n;
    }
    return n ? 100.0 * std::sqrt(sum / static_cast<double>(n)) / 255.0 : 0.0;
}

std::optional<engine::Bitmap> readPicture(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "bench_peer: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    engine::Bitmap out(w, h);
    std::memcpy(out.rgba().data(), px, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return out;
}

int comparePictures(const std::string& a, const std::string& b) {
    auto pa = readPicture(a), pb = readPicture(b);
    if (!pa || !pb) return 2;
    if (pa->width != pb->width || pa->height != pb->height) {
        std::fprintf(stderr, "bench_peer: %s is %dx%d, %s is %dx%d\n", a.c_str(), pa->width, pa->height, b.c_str(),
                     pb->width, pb->height);
        return 3;
    }
    const double rmse = rmsePercent(*pa, *pb);
    std::printf("%.4f %% RMSE%s\n", rmse, pa->rgba() == pb->rgba() ? " (byte-identical)" : "");
    return rmse <= kSamePictureRmse ? 0 : 3;
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (s == "--rounds" || s == "--frames") {
            const char* v = value();
            int n = v ? std::atoi(v) : 0;
            if (n < 1) return false;
            (s == "--rounds" ? a.rounds : a.frames) = n;
        } else if (s == "--only") {
            const char* v = value();
            if (!v || (std::strcmp(v, "engine") != 0 && std::strcmp(v, "raw") != 0)) return false;
            a.engine = std::strcmp(v, "engine") == 0;
            a.raw = !a.engine;
        } else if (s == "--compare") {
            for (std::string& c : a.compare) {
                const char* v = value();
                if (!v) return false;
                c = v;
            }
        } else if (s == "--per-box") {
            a.perBox = true;
        } else if (s == "--forest") {
            a.forest = true;
        } else if (s == "--shots" || s == "--scene-file") {
            const char* v = value();
            if (!v) return false;
            (s == "--shots" ? a.shots : a.sceneFile) = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: bench_peer [--rounds N] [--frames N] [--only engine|raw] [--per-box] [--forest] "
                             "[--shots DIR] | --scene-file FILE [--frames N] | --compare A.png B.png\n");
        return 1;
    }
    if (!args.compare[0].empty()) return comparePictures(args.compare[0], args.compare[1]);
    if (!args.sceneFile.empty()) return peer::writeSceneFile(args.sceneFile, kWarmUp, args.frames) ? 0 : 2;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatform platform;
    engine::SdlPlatform::Options o;
    o.width = peer::kWidth;
    o.height = peer::kHeight;
    o.hidden = true;
    o.vsync = false;
    if (!platform.open(o)) {
        std::fprintf(stderr, "bench_peer: %s\n", platform.error().c_str());
        return 2;
    }
    std::printf("peer scene, %dx%d, %s, %d frames a round after %d warm-up, %d rounds; raw loop %s\n", peer::kWidth,
                peer::kHeight, reinterpret_cast<const char*>(glGetString(GL_RENDERER)), args.frames, kWarmUp,
                args.rounds, args.perBox ? "one draw a box" : "instanced");
    std::vector<double> ratios, pairRatios, cpuRatios, forestRatios, forestCpuRatios;
    Timing lastEngine, lastRaw, lastForest;
    Pictures pictures;
    for (int r = 0; r < args.rounds; ++r) {
        std::printf("round %d:", r + 1);
        Round round = runRound(platform, args, r == 0 ? &pictures : nullptr);
        lastEngine = round.engine;
        lastRaw = round.raw;
        if (args.engine)
            std::printf("  engine %.2f ms (mean %.2f, worst %.2f, cpu %.2f)", lastEngine.median, lastEngine.mean,
                        lastEngine.worst, lastEngine.cpu);
        if (args.raw)
            std::printf("  raw %.2f ms (mean %.2f, worst %.2f, cpu %.2f)", lastRaw.median, lastRaw.mean, lastRaw.worst,
                        lastRaw.cpu);
        if (args.engine && args.raw) {
            ratios.push_back(lastEngine.median / lastRaw.median);
            pairRatios.push_back(round.pairRatio);
            cpuRatios.push_back(lastEngine.cpu / lastRaw.cpu);
            std::printf("  engine/raw %.3f (frame by frame %.3f, cpu %.3f)", ratios.back(), pairRatios.back(),
                        cpuRatios.back());
        }
        if (args.forest) {
            lastForest = runForest(platform, args.frames);
            std::printf("  forest level 2 %.2f ms (cpu %.2f)", lastForest.median, lastForest.cpu);
            if (args.engine) {
                forestRatios.push_back(lastForest.median / lastEngine.median);
                forestCpuRatios.push_back(lastForest.cpu / lastEngine.cpu);
                std::printf("  forest/engine %.2f (cpu %.2f)", forestRatios.back(), forestCpuRatios.back());
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    if (args.engine)
        std::printf("engine: %d triangles, %d draw calls a frame\n", lastEngine.triangles, lastEngine.drawCalls);
    if (args.raw) std::printf("raw:    %d triangles, %d draw calls a frame\n", lastRaw.triangles, lastRaw.drawCalls);
    if (args.forest)
        std::printf("forest level 2: %d triangles, %d draw calls a frame\n", lastForest.triangles, lastForest.drawCalls);
    if (!ratios.empty())
        std::printf("engine/raw, median of rounds: %.3f (frame by frame %.3f, cpu %.3f)\n", median(ratios),
                    median(pairRatios), median(cpuRatios));
    if (!forestRatios.empty())
        std::printf("forest level 2 / engine peer scene, median of rounds: %.2f (cpu %.2f)\n", median(forestRatios),
                    median(forestCpuRatios));
    bool same = true;
    if (pictures.engine.width > 0) {
        const double rmse = rmsePercent(pictures.engine, pictures.raw);
        std::printf("pictures, engine against raw: %.3f %% RMSE\n", rmse);
        // Pictures apart mean the two paths no longer do the same work: the race would be void.
        same = rmse <= kSamePictureRmse;
        if (!same)
            std::fprintf(stderr, "bench_peer: the pictures differ by over %.1f %% RMSE; the raw loop no longer draws "
                                 "what the engine does\n", kSamePictureRmse);
        if (!args.shots.empty()) {
            for (auto [name, bmp] : {std::pair{"engine", &pictures.engine}, std::pair{"raw", &pictures.raw}}) {
                std::string path = args.shots + "/peer-" + name + ".png";
                if (!stbi_write_png(path.c_str(), bmp->width, bmp->height, 4, bmp->rgba().data(), bmp->width * 4))
                    std::fprintf(stderr, "bench_peer: could not write %s\n", path.c_str());
            }
        }
    }
    return same ? 0 : 3;
}
