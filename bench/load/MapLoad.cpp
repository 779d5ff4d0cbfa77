// A map's load as a player meets it: the desktop game's window (SDL's offscreen driver, 1280x720, no
// depth buffer), its renderer, its sound device opened in the background and its frame loop with the
// limiter, the main menu shown first, then the map asked for as the menu's YES asks for it. Times the
// wall clock and the process's processor time from the request to the end of the first frame that draws
// the match (presented and finished), and says how many frames the way took and the longest of them.
//
//   bench_map_load [--map forest|desert|farm] [--menu-seconds S] [--again 0|1] [--frames-log 0|1]
//
// One load per process by default, as a player's first match after starting the game: the caches a
// second load would find (pictures shared per engine, the sound bank, the grown layouts) are empty.
// --again 1 goes back to the menu and loads the same map a second time, timed too. Run it in turns with
// another build: bench/load/map_load.sh does, with medians.
#include "BenchClock.hpp"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/Scenes.hpp"
#include "content/match/MatchDice.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Gl.hpp"
#include "state/PadMap.hpp"

namespace {

using bench::processCpuMs;

using Clock = std::chrono::steady_clock;

// `perf record --control fd:N -D -1` with VANTOR_PERF_CTL_FD=N profiles the loads alone.
void perfControl(const char* what) {
    if (const char* fd = std::getenv("VANTOR_PERF_CTL_FD")) {
        [[maybe_unused]] const auto wrote = write(std::atoi(fd), what, std::strlen(what));
    }
}
double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Args {
    std::string map = "forest";
    double menuSeconds = 2.0;
    bool again = false, framesLog = false;
};

struct MapRow {
    const char* name;
    int buildIndex;
};
constexpr MapRow kMaps[] = {{"forest", content::kForest}, {"desert", content::kDesert}, {"farm", content::kFarming}};

// Frames of the real loop (its clock and limiter) for `seconds` of the clock.
void runFor(engine::Engine& eng, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) eng.frame();
}

// One load from the menu: request, frames until the map is the active scene and drawn, finished.
bool timeLoad(engine::Engine& eng, int buildIndex, const char* name, bool framesLog) {
    const double cpu0 = processCpuMs();
    const auto t0 = Clock::now();
    perfControl("enable\n");
    eng.scenes().loadSceneAsync(buildIndex);
    int frames = 0;
    double longest = 0;
    std::vector<double> each;
    while (eng.scenes().activeScene().buildIndex() != buildIndex) {
        const auto f0 = Clock::now();
        eng.frame();
        glFinish();
        const double ms = msBetween(f0, Clock::now());
        each.push_back(ms);
        longest = std::max(longest, ms);
        if (++frames > 600) {
            std::fprintf(stderr, "bench_map_load: %s did not load in 600 frames\n", name);
            return false;
        }
    }
    const auto t1 = Clock::now();
    perfControl("disable\n");
    std::printf("load %s: %.1f ms, processor %.1f ms, %d frames, longest %.1f ms\n", name, msBetween(t0, t1),
                processCpuMs() - cpu0, frames, longest);
    if (framesLog) {
        std::printf("  frames:");
        for (double ms : each) std::printf(" %.1f", ms);
        std::printf("\n");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i];
        const char* v = argv[i + 1];
        if (k == "--map") args.map = v;
        else if (k == "--menu-seconds") args.menuSeconds = std::atof(v);
        else if (k == "--again") args.again = std::atoi(v) != 0;
        else if (k == "--frames-log") args.framesLog = std::atoi(v) != 0;
        else {
            std::fprintf(stderr, "usage: bench_map_load [--map forest|desert|farm] [--menu-seconds S] [--again 0|1] "
                                 "[--frames-log 0|1]\n");
            return 1;
        }
    }
    const MapRow* map = nullptr;
    for (const MapRow& row : kMaps)
        if (args.map == row.name) map = &row;
    if (!map) {
        std::fprintf(stderr, "bench_map_load: unknown map \"%s\" (forest, desert, farm)\n", args.map.c_str());
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    content::prepareStartScene();
    engine::SdlPlatform platform;
    engine::SdlPlatform::Options window;
    window.depth = false;
    window.hidden = true;
    if (!platform.open(window)) {
        std::fprintf(stderr, "bench_map_load: %s\n", platform.error().c_str());
        return 2;
    }
    // Fixed dice, so every run loads the same match (weather, pages, the Vantor's draws).
    engine::Engine eng(platform, content::withMatchDice(content::gameScenes(), [](const engine::SceneEntry& row)
                                                            -> std::optional<std::uint32_t> {
        if (row.buildIndex == content::kForest || row.buildIndex == content::kDesert || row.buildIndex == content::kFarming)
            return 1u;
        return std::nullopt;
    }));
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Sdl;
    options.audio.openInBackground = true;
    if (std::string cache = engine::SdlPlatform::cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); !cache.empty())
        options.programCacheDir = cache + "/vantor/programs";
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) {
        std::fprintf(stderr, "bench_map_load: %s\n", systems.drawError.c_str());
        return 3;
    }
    systems.input.setPadMap(vocab::padMap());
    eng.scenes().loadSceneAsync(content::kMainMenu);
    runFor(eng, args.menuSeconds);
    if (!timeLoad(eng, map->buildIndex, map->name, args.framesLog)) return 4;
    if (args.again) {
        eng.scenes().loadSceneAsync(content::kMainMenu);
        runFor(eng, args.menuSeconds);
        if (!timeLoad(eng, map->buildIndex, map->name, args.framesLog)) return 4;
    }
    std::fflush(stdout);
    // The teardown is no part of a load.
    std::_Exit(0);
}
