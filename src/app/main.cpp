// The desktop app: opens the SDL window, boots the engine with every subsystem and the game's scene
// table, and runs the frame loop.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__unix__)
#include <unistd.h>
#endif

#include "content/Scenes.hpp"
#include "content/render/ProvingScene.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/platform/sdl/SdlVibration.hpp"
#include "state/PadMap.hpp"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
// Processor time of the whole process: on a busy machine a truer figure of the work than the clock.
double cpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// bench/start's start_race clocks a start up to here: one byte on the pipe it names.
void signalFirstFrame() {
#if defined(__unix__)
    if (const char* fd = std::getenv("VANTOR_FIRST_FRAME_FD")) {
        const char byte = 1;
        [[maybe_unused]] const auto wrote = write(std::atoi(fd), &byte, 1);
    }
#endif
}

}  // namespace

int main() {
    const auto start = Clock::now();
    // VANTOR_START_TIMING=1: report how long the start takes, up to the first menu frame, then quit.
    const bool timing = std::getenv("VANTOR_START_TIMING") != nullptr;
    // The menu's textures are painted on other cores while SDL opens the window and the GL driver.
    content::prepareStartScene();
    engine::SdlPlatform platform;
    // Before the engine, so it outlives every scene that may ask it for a pulse.
    engine::SdlVibration vibration(platform);
    engine::SdlPlatform::Options window;
    // The renderer draws the world into its own target at every level and copies it to the window.
    window.depth = false;
    if (!platform.open(window)) {
        std::fprintf(stderr, "Vantor cannot start: %s\n", platform.error().c_str());
        return 2;
    }
    const double windowMs = msSince(start);
    engine::SceneTable table = content::gameScenes();
    table.add({-1, content::kProvingSceneName, content::buildProvingScene});
    engine::Engine eng(platform, table);

    engine::SystemsOptions options;
    options.draw = true;
    // Our own mixer on SDL's audio device (OpenAL Soft's context alone holds 7.8 MB of voices we never
    // use). It opens on a worker: the menu's first frame does not wait for it, and its music is heard
    // once the device is there.
    options.audio.backend = engine::AudioBackend::Sdl;
    options.audio.openInBackground = true;
    // Linked shader programs are kept between runs: a later start loads them instead of compiling.
    if (std::string cache = engine::SdlPlatform::cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); !cache.empty())
        options.programCacheDir = cache + "/vantor/programs";
    engine::EngineSystems systems(eng, options);
    systems.renderer.vsyncHook = [&platform](bool on) { return platform.setVSync(on); };
    // A screen where nothing moves (the menu waiting for a tap) is not drawn again and again: on a
    // phone or a laptop's battery its frames cost their logic alone.
    systems.renderer.setHoldStillPictures(true);
    if (!systems.drawing) std::fprintf(stderr, "Vantor: %s (the window stays black)\n", systems.drawError.c_str());
    // The desktop mouse stands in for a finger; a real touch screen sends its own finger events.
    systems.input.mouseAsFinger = true;
    systems.input.setPadMap(vocab::padMap());
    eng.provide<engine::Vibration>(vibration);
    const double systemsMs = msSince(start);

    eng.scenes().loadSceneAsync(content::kStartScene);
    if (timing) {
        // The frame is on screen once it is presented, inside the frame; the limiter would then only
        // sleep out the rest of its sixtieth of a second before a second frame this run never draws.
        eng.targetFrameRate = 0;
        eng.frame();  // the start scene is built, created and drawn in this frame
        std::printf("start: window %.1f ms, engine and renderer %.1f ms, first frame of \"%s\" %.1f ms (processor %.1f ms)\n",
                    windowMs, systemsMs, eng.scenes().activeScene().name().c_str(), msSince(start), cpuMs());
        // Leave at once, as the bare window in bench/start does: timed from outside, the whole process
        // then ends at the first frame and not after the teardown of every subsystem.
        std::fflush(stdout);
        signalFirstFrame();
        std::_Exit(0);
    }
    eng.run();
    return 0;
}
