// Frame times at 1280x720 on SDL's offscreen driver: (a) clear + swap, (b) a bare GL program drawing as many
// lit, fogged boxes as the proving scene has renderers, on a ground, with the same two lights (moon and
// flashlight), no multisampling, straight into the window, (c) the proving scene through the engine, and the
// forest match scene at each quality level.
// Each case runs a fixed number of frames once and reports the median and worst frame (glFinish per frame),
// and the median frame's processor time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "content/Scenes.hpp"
#include "content/render/ProvingScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "state/GameState.hpp"
#include "world/WorldRandom.hpp"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();
constexpr int kWidth = 1280, kHeight = 720, kFrames = 90;

engine::SdlPlatform& platform() {
    static engine::SdlPlatform p;
    static bool opened = [] {
        engine::SdlPlatform::Options o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        return p.open(o);
    }();
    (void)opened;
    return p;
}

// The process's processor time (all its threads, the software renderer's among them): on a shared,
// loaded machine a frame's wall time grows with the neighbours' work, its processor time much less.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Runs `frame` kFrames times (after a few warm-up frames) and reports median and worst in milliseconds.
void measure(benchmark::State& state, const std::function<void()>& frame) {
    for (int i = 0; i < 5; ++i) frame();
    // Warm-up frames are queued, not waited for: without this the first timed frame pays for them.
    glFinish();
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            auto t0 = Clock::now();
            const double c0 = cpuMs();
            frame();
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            cpu.push_back(cpuMs() - c0);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["worst_over_median"] = ms.back() / ms[ms.size() / 2];
}

void ClearAndSwap(benchmark::State& state) {
    if (!platform().isOpen()) return state.SkipWithError("no GL context");
    measure(state, [] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.02f, 0.02f, 0.03f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        platform().present();
    });
}

const char* kRawVs = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vWorld = aPos + aOffset;
    vNormal = aNormal;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
})";
const char* kRawFs = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uCam;
uniform vec3 uSpotDir;
out vec4 fragColor;
void main() {
    vec3 L = uCam - vWorld;
    float d = length(L);
    vec3 l = L / d;
    vec3 n = normalize(vNormal);
    float cone = smoothstep(0.9, 0.96, dot(-l, uSpotDir));
    // Two lights, as the proving scene has: the moon and the flashlight.
    float moon = 0.05 * max(dot(n, normalize(vec3(0.4, 0.8, 0.3))), 0.0);
    vec3 c = vec3(0.3) * (0.03 + moon + cone * max(dot(n, l), 0.0) * 3.0 / (1.0 + 0.05 * d * d));
    c = mix(vec3(0.0005), c, exp(-0.05 * d));
    fragColor = vec4(sqrt(c), 1.0);
})";

GLuint compileRaw() {
    auto sh = [](GLenum t, const char* src) {
        GLuint s = glCreateShader(t);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, sh(GL_VERTEX_SHADER, kRawVs));
    glAttachShader(p, sh(GL_FRAGMENT_SHADER, kRawFs));
    glLinkProgram(p);
    return p;
}

// Share of the window's pixels that are not the magenta clear colour (read from the frame just drawn).
double coveredShare() {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::size_t covered = 0;
    for (std::size_t i = 0; i < px.size(); i += 4)
        if (!(px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255)) ++covered;
    return static_cast<double>(covered) / static_cast<double>(kWidth * kHeight);
}

int gSceneObjects = 860;  // replaced by the proving scene's count once it has loaded

void RawGlBoxes(benchmark::State& state) {
    if (!platform().isOpen()) return state.SkipWithError("no GL context");
    // One box, instanced at as many spots as the proving scene has renderers.
    std::vector<float> v;
    std::vector<std::uint32_t> idx;
    auto box = engine::Mesh::box(engine::Vec3(1, 6, 1));
    for (std::size_t i = 0; i < box->positions().size(); ++i)
        v.insert(v.end(), {box->positions()[i].x, box->positions()[i].y, box->positions()[i].z, box->normals()[i].x,
                           box->normals()[i].y, box->normals()[i].z});
    std::vector<float> offsets;
    for (int i = 0; i < gSceneObjects; ++i) {
        float a = static_cast<float>(i) * 2.39996f, r = 4 + std::sqrt(static_cast<float>(i)) * 2.5f;
        offsets.insert(offsets.end(), {r * std::cos(a), 3, r * std::sin(a)});
    }
    GLuint vao, vbo, ibo, inst;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * 4), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glGenBuffers(1, &inst);
    glBindBuffer(GL_ARRAY_BUFFER, inst);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * 4), offsets.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glVertexAttribDivisor(2, 1);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(box->indices().size() * 4), box->indices().data(),
                 GL_STATIC_DRAW);
    // The ground the boxes stand on, so (b) covers the window as the proving scene does.
    const float groundVerts[] = {-100, 0, -100, 0, 1, 0, 100, 0, -100, 0, 1, 0, -100, 0, 100, 0, 1, 0, 100, 0, 100, 0, 1, 0};
    GLuint groundVao, groundVbo;
    glGenVertexArrays(1, &groundVao);
    glBindVertexArray(groundVao);
    glGenBuffers(1, &groundVbo);
    glBindBuffer(GL_ARRAY_BUFFER, groundVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof groundVerts, groundVerts, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glVertexAttrib3f(2, 0, 0, 0);
    glBindVertexArray(0);
    GLuint prog = compileRaw();
    engine::Mat4 vp = glm::perspective(glm::radians(62.0f), 16.0f / 9.0f, 0.1f, 120.0f) *
                      glm::lookAt(engine::Vec3(0, 1.7f, 0), engine::Vec3(0, 1.2f, -10), engine::Vec3(0, 1, 0));
    auto drawBoxes = [&](bool present) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(prog);
        glUniformMatrix4fv(glGetUniformLocation(prog, "uViewProj"), 1, GL_FALSE, &vp[0][0]);
        glUniform3f(glGetUniformLocation(prog, "uCam"), 0, 1.7f, 0);
        glUniform3f(glGetUniformLocation(prog, "uSpotDir"), 0, -0.05f, -1);
        glBindVertexArray(vao);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(box->indices().size()), GL_UNSIGNED_INT, nullptr,
                                gSceneObjects);
        // Boxes first: they hide part of the ground, which then costs only what shows.
        glBindVertexArray(groundVao);
        glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (present) platform().present();
    };
    glClearColor(0.0005f, 0.0005f, 0.0005f, 1);
    measure(state, [&] { drawBoxes(true); });
    // One more frame on a magenta clear: the share of the window drawn on, to set against (c)'s full frame.
    glClearColor(1, 0, 1, 1);
    drawBoxes(false);
    state.counters["covered_share"] = coveredShare();
    state.counters["triangles"] = static_cast<double>(box->indices().size() / 3 * static_cast<std::size_t>(gSceneObjects) + 2);
    glDeleteBuffers(1, &groundVbo);
    glDeleteVertexArrays(1, &groundVao);
    glDeleteProgram(prog);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &inst);
    glDeleteVertexArrays(1, &vao);
}

// The proving scene through the engine: Arg 0 like for like with (b) (no multisampling, shadows or rain),
// Arg 1 everything quality level 2 has.
void ProvingScene(benchmark::State& state) {
    if (!platform().isOpen()) return state.SkipWithError("no GL context");
    bool full = state.range(0) == 1;
    engine::Engine eng(platform(), engine::SceneTable{{0, "proving", content::buildProvingScene}});
    engine::Renderer renderer;
    eng.provide<engine::Renderer>(renderer);
    eng.addSubsystem(renderer);
    if (!renderer.initDevice(engine::Renderer::defaultAssetDirectory())) return state.SkipWithError("no shaders");
    renderer.setQualityLevel(2);
    eng.scenes().loadSceneAsync(0);
    eng.frame(1.0f / 60.0f);
    if (!full) {
        renderer.setAntiAliasing(0);
        for (engine::Light* l : renderer.lights()) l->castsShadows = false;
        for (engine::ParticleSystem* p : renderer.particleSystems()) p->stop();
    }
    measure(state, [&] { eng.frame(1.0f / 60.0f); });
    state.counters["drawables"] = renderer.stats().drawables;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
}

// The forest match with every subsystem, at quality level 0, 1 or 2, dry (0) or in the rain (1) (the player's
// intro walk is under way), calm (0) or with the fear meter held high (1).
void ForestScene(benchmark::State& state) {
    if (!platform().isOpen()) return state.SkipWithError("no GL context");
    engine::Engine eng(platform(), engine::SceneTable{{3, "forest", content::buildForest}});
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) return state.SkipWithError(systems.drawError.c_str());
    systems.renderer.setQualityLevel(static_cast<int>(state.range(0)));
    // The weather is the match's coin toss; fixed here, so runs compare like with like.
    const int rain = static_cast<int>(state.range(1));
    for (std::uint32_t seed = 1;; ++seed) {
        game::world_random::seed(seed);
        if (game::world_random::range(0, 2) == rain) {
            game::world_random::seed(seed);
            break;
        }
    }
    eng.scenes().loadSceneAsync(3);
    eng.frame(1.0f / 60.0f);
    // With range(2) the fear meter is held at 0.9, where the picture is at its most shaken.
    const bool afraid = state.range(2) != 0;
    measure(state, [&] {
        if (afraid) {
            game::currentState().match.Dead.canStaticEffect = true;
            game::currentState().match.VantorAI.fear = 0.9f;
        }
        eng.frame(1.0f / 60.0f);
    });
    state.counters["drawables"] = systems.renderer.stats().drawables;
    state.counters["draw_calls"] = systems.renderer.stats().drawCalls;
    state.counters["triangles"] = systems.renderer.stats().triangles;
    state.counters["samples"] = systems.renderer.activeSamples();
    state.counters["rain_streaks"] = systems.renderer.stats().rainStreaks;
    state.counters["shadow_casters"] = systems.renderer.stats().shadowCasters;
}

// The desert (4) and the farm (5) the same way, at quality level 0, 1 or 2.
void OpenMapScene(benchmark::State& state) {
    if (!platform().isOpen()) return state.SkipWithError("no GL context");
    const int map = static_cast<int>(state.range(0));
    engine::Engine eng(platform(), engine::SceneTable{{4, "desert", content::buildDesert}, {5, "farm", content::buildFarming}});
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) return state.SkipWithError(systems.drawError.c_str());
    systems.renderer.setQualityLevel(static_cast<int>(state.range(1)));
    eng.scenes().loadSceneAsync(map);
    eng.frame(1.0f / 60.0f);
    measure(state, [&] { eng.frame(1.0f / 60.0f); });
    state.counters["drawables"] = systems.renderer.stats().drawables;
    state.counters["draw_calls"] = systems.renderer.stats().drawCalls;
    state.counters["triangles"] = systems.renderer.stats().triangles;
}
BENCHMARK(OpenMapScene)->ArgsProduct({{4, 5}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(ClearAndSwap)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawGlBoxes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ProvingScene)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ForestScene)->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Start-up as the app does it: window, renderer, the proving scene built, one frame presented.
    {
        if (!platform().isOpen()) {
            std::fprintf(stderr, "bench_render: %s\n", platform().error().c_str());
            return 2;
        }
        engine::Engine eng(platform(), engine::SceneTable{{0, "proving", content::buildProvingScene}});
        engine::Renderer renderer;
        eng.provide<engine::Renderer>(renderer);
        eng.addSubsystem(renderer);
        renderer.initDevice(engine::Renderer::defaultAssetDirectory());
        eng.scenes().loadSceneAsync(0);
        eng.frame(1.0f / 60.0f);
        glFinish();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - kProcessStart).count();
        gSceneObjects = renderer.stats().drawables;
        std::printf("process start to first frame presented: %.1f ms (%d renderers in the proving scene)\n", ms,
                    gSceneObjects);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
