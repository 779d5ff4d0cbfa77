// Cost of making the sound bank, and of one frame with 32 sources playing on each output.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/core/SceneObject.hpp"
#include "harness/EngineHarness.hpp"

namespace {

using namespace engine;

// Times clip synthesis straight from the sound table, and whole engine frames with 32 looping
// sources playing. Both synthesis benchmarks call the bank directly and need no engine. The frame
// benchmarks are thin wrappers that hand runFrames a different backend, so the scene and the
// changes made in each frame are the same for each output.
void BM_SynthesizeWholeBank(benchmark::State& state) {
    for (auto _ : state)
        for (const content::SoundSpec& spec : content::SoundBank::table())
            benchmark::DoNotOptimize(content::SoundBank::synthesize(spec));
}
BENCHMARK(BM_SynthesizeWholeBank)->Unit(benchmark::kMillisecond);

void BM_SynthesizeClip(benchmark::State& state, std::string_view name) {
    for (const content::SoundSpec& spec : content::SoundBank::table())
        if (spec.name == name)
            for (auto _ : state) benchmark::DoNotOptimize(content::SoundBank::synthesize(spec));
}
// A footstep, rain and a drone.
BENCHMARK_CAPTURE(BM_SynthesizeClip, footstep, "footstepGrass1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, rain, "rain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, drone2, "drone2")->Unit(benchmark::kMillisecond);
// The four ambience cues, made one at a time a few seconds before they play, and the longest thunder.
BENCHMARK_CAPTURE(BM_SynthesizeClip, ambienceCry, "ambienceCry")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, ambienceBranches, "ambienceBranches")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, ambienceWind, "ambienceWind")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, ambienceOwl, "ambienceOwl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, thunder3, "thunder3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, menuMusic1, "menuMusic1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesizeClip, menuMusic2, "menuMusic2")->Unit(benchmark::kMillisecond);

// 32 looping sources, half of them spatial and moving, heard by a listener that turns.
void runFrames(benchmark::State& state, AudioBackend backend) {
    AudioOptions o;
    o.backend = backend;
    AudioSystem audio(o);
    AudioClipPtr clip;  // from the engine's sound bank, once the engine below is there
    std::vector<AudioSource*> sources;
    SceneObject* camera = nullptr;
    vtest::EngineHarness h({{0, "Bench", [&](Scene& s) {
                                 camera = &s.createObject("camera");
                                 camera->addComponent<AudioListener>();
                                 for (int i = 0; i < 32; ++i) {
                                     auto& src = s.createObject("s" + std::to_string(i)).addComponent<AudioSource>();
                                     src.clip = clip;
                                     src.loop = true;
                                     src.spatial = i % 2 == 0;
                                     sources.push_back(&src);
                                 }
                             }}});
    h.engine.addSubsystem(audio);
    h.engine.provide<engine::AudioSystem>(audio);
    clip = content::SoundBank::shared().footsteps(content::Surface::Grass)[0];
    h.load(0);
    for (auto* s : sources) s->play();
    state.SetLabel(audio.outputName());
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < sources.size(); i += 2)
            sources[i]->transform().setPosition({static_cast<float>(frame % 50), 0, static_cast<float>(i)});
        for (std::size_t i = 1; i < sources.size(); i += 4) sources[i]->setVolume(0.5f + 0.01f * static_cast<float>(frame % 40));
        camera->transform().setRotation(angleAxis(static_cast<float>(frame), {0, 1, 0}));
        h.step(1);
    }
    if (audio.playingCount() != 32) state.SkipWithError("sources stopped");
}

void BM_Frame32Sources_Simulated(benchmark::State& state) { runFrames(state, AudioBackend::Simulated); }
void BM_Frame32Sources_OpenAlNull(benchmark::State& state) { runFrames(state, AudioBackend::OpenAL); }
void BM_Frame32Sources_Loopback(benchmark::State& state) { runFrames(state, AudioBackend::Loopback); }
// Our mixer on SDL's device (SDL_AUDIODRIVER=dummy where there is no card): the game thread's share.
void BM_Frame32Sources_Sdl(benchmark::State& state) { runFrames(state, AudioBackend::Sdl); }
BENCHMARK(BM_Frame32Sources_Simulated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame32Sources_OpenAlNull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame32Sources_Loopback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame32Sources_Sdl)->Unit(benchmark::kMicrosecond);

// The desktop mixer's share of the audio thread: one 1024-frame block (23 ms at 44.1 kHz) of 32 voices,
// half of them spatial, all pitched a little so every sample is interpolated.
void BM_MixBlock32Voices(benchmark::State& state) {
    Mixer m(32, 44100);
    AudioClipPtr clip;
    for (const content::SoundSpec& spec : content::SoundBank::table())
        if (spec.name == "rain") clip = content::SoundBank::synthesize(spec);
    m.setListener({0, 1.7f, 0}, {0, 0, 1}, {0, 1, 0});
    for (int i = 0; i < 32; ++i) {
        VoiceParams p;
        p.loop = true;
        p.pitch = 0.9f + 0.01f * static_cast<float>(i);
        p.gain = 0.5f;
        p.spatial = i % 2 == 0;
        p.position = {static_cast<float>(i - 16), 0, static_cast<float>(i)};
        p.maxDistance = 30;
        m.start(i, clip, p, 0.0);
    }
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        m.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 32 * 1024);
}
BENCHMARK(BM_MixBlock32Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Measure OpenAL Soft's own null driver: it must be chosen before the library first starts.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
