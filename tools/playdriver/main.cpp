// vantor_playdriver: plays a real match the way a person at the desktop does, one step at a time.
//   vantor_playdriver --map forest|desert|farm [--size 1280x720] [--fps 30] [--out DIR] [--seed N]
//                     [--script FILE] [--quality 0|1|2] [--menu-seconds 2]
// The game boots as the desktop app boots it (the game's scene table, the menu first, so the menu reads
// the player's stored options and difficulty as it does for a person), then the chosen map is loaded by
// its build index, as the maps menu's YES loads it. From then on only input events go in: SDL key, mouse
// button and mouse motion events pushed on SDL's own queue, which the desktop backend reads as it reads
// a person's. Each frame is a fixed step of 1/fps seconds of game time, so a step of "walk 5" is five
// seconds of the match: the Vantor hunts, the battery drains and the intro plays at their real pace.
//
// Steps, one a line, from --script or stdin (# starts a comment):
//   walk S | back S | left S | right S   hold W, S, A or D for S seconds
//   run S                                hold Shift (the run button's key) for S seconds
//   turn D                               swipe the look side of the screen: D degrees, positive to the right
//   look D                               swipe up (positive) or down by D degrees
//   tap X Y                              a press and release at pixel X, Y of the picture (from its top left)
//   wait S                               nothing for S seconds
//   shot                                 only a picture
//   again                                the same map loaded afresh (after a death or a win)
//   quit
// After each step it writes DIR/step-NNN.png and one line: the step, the game time since the match
// began, the counter's text as the HUD shows it, how far the body moved and turned in the step, deaths so
// far and the scene now showing. Nothing in it knows where anything stands on a map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>

#include <SDL.h>
#include <stb_image_write.h>

#include "content/Scenes.hpp"
#include "content/match/MatchDice.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "match/PagesSystem.hpp"
#include "state/GameState.hpp"
#include "state/PadMap.hpp"

namespace {

struct Args {
    std::string map = "forest";
    int width = 1280, height = 720;
    int fps = 30;
    std::string out = "playdriver";
    std::string script;  // empty: stdin
    int quality = -1;    // the stored option's
    double menuSeconds = 2;
    long seed = -1;  // < 0: the game's own dice
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        const char* v = argv[i + 1];
        if (k == "--map") a.map = v;
        else if (k == "--size") {
            if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2 || a.width < 64 || a.height < 64) return false;
        } else if (k == "--fps") a.fps = std::clamp(std::atoi(v), 10, 120);
        else if (k == "--out") a.out = v;
        else if (k == "--script") a.script = v;
        else if (k == "--quality") a.quality = std::atoi(v);
        else if (k == "--menu-seconds") a.menuSeconds = std::atof(v);
        else if (k == "--seed") a.seed = std::atol(v);
        else return false;
    }
    return argc % 2 == 1;
}

int mapIndex(const std::string& name) {
    if (name == "forest") return content::kForest;
    if (name == "desert") return content::kDesert;
    if (name == "farm") return content::kFarming;
    return -1;
}

// One event on SDL's queue, read by the backend at the next frame's poll like any other.
void pushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
}

void pushMouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y, int dx, int dy, bool held) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

class Driver {
public:
    Driver(engine::Engine& eng, engine::Renderer& renderer, const Args& args)
        : eng_(eng), renderer_(renderer), args_(args), dt_(1.0f / static_cast<float>(args.fps)) {}

    void boot() {
        eng_.scenes().loadSceneAsync(content::kStartScene);
        frames(args_.menuSeconds);
        loadMatch();
    }

    // Runs one step; false once the script asks to stop or cannot be read.
    bool step(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb.empty() || verb[0] == '#') return true;
        const engine::Vec3 from = bodyPosition();
        const float yawFrom = bodyYaw();
        double a = 0, b = 0;
        const bool hasA = static_cast<bool>(in >> a);
        const bool hasB = hasA && static_cast<bool>(in >> b);
        auto need = [&](bool ok) {
            if (!ok) std::fprintf(stderr, "vantor_playdriver: \"%s\" lacks its number\n", line.c_str());
            return ok;
        };
        if (verb == "quit") return false;
        if (verb == "walk" || verb == "back" || verb == "left" || verb == "right" || verb == "run") {
            if (!need(hasA)) return true;
            const SDL_Keycode key = verb == "walk" ? SDLK_w : verb == "back" ? SDLK_s : verb == "left" ? SDLK_a
                                  : verb == "right" ? SDLK_d : SDLK_LSHIFT;
            pushKey(key, true);
            frames(a);
            pushKey(key, false);
            frames(0);
        } else if (verb == "turn" || verb == "look") {
            if (!need(hasA)) return true;
            swipe(verb == "turn" ? a : 0, verb == "look" ? a : 0);
        } else if (verb == "tap") {
            if (!need(hasB)) return true;
            tap(static_cast<int>(a), static_cast<int>(b));
        } else if (verb == "wait") {
            if (!need(hasA)) return true;
            frames(a);
        } else if (verb == "again") {
            loadMatch();
        } else if (verb != "shot") {
            std::fprintf(stderr, "vantor_playdriver: unknown step \"%s\"\n", line.c_str());
            return true;
        }
        report(line, from, yawFrom);
        return true;
    }

private:
    engine::SceneObject* player() { return eng_.scenes().activeScene().find("Player"); }
    engine::Vec3 bodyPosition() {
        engine::SceneObject* p = player();
        return p ? p->transform().position() : engine::Vec3(0);
    }
    float bodyYaw() {
        engine::SceneObject* p = player();
        if (!p) return 0;
        const engine::Vec3 f = p->transform().forward();
        return std::atan2(f.x, f.z) * engine::kRadToDeg;
    }

    void loadMatch() {
        auto load = eng_.scenes().loadSceneAsync(mapIndex(args_.map));
        // The load's frames are the loading screen's, as a player waits through them; the match's clock
        // starts with its first frame.
        while (load && !load->isDone()) eng_.frame(dt_);
        eng_.frame(dt_);
        matchSeconds_ = 0;
        deadSeen_ = false;
        ++matches_;
    }

    void frames(double seconds) {
        const long n = std::max(1L, std::lround(seconds * args_.fps));
        for (long i = 0; i < n; ++i) frame();
    }

    void frame() {
        eng_.frame(dt_);
        matchSeconds_ += dt_;
        const bool dead = game::currentState().match.Dead.isDead;
        if (dead && !deadSeen_) {
            ++deaths_;
            std::printf("  died at %.1f s of the match\n", matchSeconds_);
        }
        deadSeen_ = dead;
    }

    // A finger (the mouse's left button) drawn across the look side of the screen. The look turns by the
    // finger's travel times the sensitivity and the frame's length, so the travel for an angle is worked
    // out from the same; a long turn is several swipes, as a thumb does it.
    void swipe(double yawDegrees, double pitchDegrees) {
        const double sensitivity = std::max(1, game::currentState().match.GameMenu.sensitivityValue);
        const double perPixel = sensitivity * dt_;
        double pxX = yawDegrees / perPixel, pxY = pitchDegrees / perPixel;
        // High on the look side, clear of the flashlight and run buttons, whichever way the swipe goes.
        const int startX = args_.width * 3 / 4, startY = args_.height / 4;
        const double maxSwipe = args_.width / 5.0, perFrame = args_.width / 60.0;
        while (std::abs(pxX) >= 1 || std::abs(pxY) >= 1) {
            const double len = std::hypot(pxX, pxY);
            const double share = std::min(1.0, maxSwipe / len);
            const double sx = pxX * share, sy = pxY * share;
            pxX -= sx;
            pxY -= sy;
            int x = startX, y = startY;
            pushMouseButton(x, y, true);
            frame();
            const long steps = std::max(1L, std::lround(std::ceil(std::hypot(sx, sy) / perFrame)));
            for (long i = 1; i <= steps; ++i) {
                // Whole pixels, the remainder carried: the finger ends exactly where the swipe should.
                const int nx = startX + static_cast<int>(std::lround(sx * static_cast<double>(i) / steps));
                const int ny = startY - static_cast<int>(std::lround(sy * static_cast<double>(i) / steps));
                pushMouseMotion(nx, ny, nx - x, ny - y, true);
                x = nx;
                y = ny;
                frame();
            }
            pushMouseButton(x, y, false);
            frame();
        }
    }

    void tap(int x, int y) {
        pushMouseMotion(x, y, 0, 0, false);
        pushMouseButton(x, y, true);
        frame();
        frame();
        pushMouseButton(x, y, false);
        frame();
    }

    std::string counterText() {
        // What the HUD's counter says, read off its label.
        auto* pages = eng_.scenes().findObjectOfType<game::PagesSystem>();
        if (pages && pages->pagesCounter) return pages->pagesCounter->text;
        return "(no counter)";
    }

    void report(const std::string& line, engine::Vec3 from, float yawFrom) {
        renderer_.captureNextFrame();
        eng_.frame(dt_);
        matchSeconds_ += dt_;
        engine::Bitmap shot = renderer_.takeCapture();
        char name[64];
        std::snprintf(name, sizeof name, "/step-%03d.png", ++steps_);
        const std::string path = args_.out + name;
        if (shot.width == 0 ||
            !stbi_write_png(path.c_str(), shot.width, shot.height, 4, shot.rgba().data(), shot.width * 4))
            std::fprintf(stderr, "vantor_playdriver: could not write %s\n", path.c_str());
        const engine::Vec3 to = bodyPosition();
        const double moved = std::hypot(to.x - from.x, to.z - from.z);
        double turned = bodyYaw() - yawFrom;
        while (turned > 180) turned -= 360;
        while (turned < -180) turned += 360;
        std::printf("step %d \"%s\": game time %.1f s, counter \"%s\", moved %.1f m, turned %.0f deg, deaths %d, "
                    "match %d, scene %s, picture %s\n",
                    steps_, line.c_str(), matchSeconds_, counterText().c_str(), moved, turned, deaths_, matches_,
                    eng_.scenes().activeScene().name().c_str(), path.c_str());
        std::fflush(stdout);
    }

    engine::Engine& eng_;
    engine::Renderer& renderer_;
    const Args& args_;
    float dt_;
    double matchSeconds_ = 0;
    int steps_ = 0, deaths_ = 0, matches_ = 0;
    bool deadSeen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args) || mapIndex(args.map) < 0) {
        std::fprintf(stderr, "usage: vantor_playdriver --map forest|desert|farm [--size 1280x720] [--fps 30] [--out DIR] "
                             "[--script FILE] [--quality 0|1|2] [--menu-seconds 2] [--seed N]\n");
        return 64;
    }
    std::ifstream file;
    if (!args.script.empty()) {
        file.open(args.script);
        if (!file) {
            std::fprintf(stderr, "vantor_playdriver: cannot read %s\n", args.script.c_str());
            return 66;
        }
    }
    std::istream& steps = args.script.empty() ? std::cin : file;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatform platform;
    engine::SdlPlatform::Options window;
    window.width = args.width;
    window.height = args.height;
    window.hidden = true;
    window.vsync = false;
    window.depth = false;
    if (!platform.open(window)) {
        std::fprintf(stderr, "vantor_playdriver: %s\n", platform.error().c_str());
        return 2;
    }
    engine::SceneTable table = content::gameScenes();
    if (args.seed >= 0) {
        const auto seed = static_cast<std::uint32_t>(args.seed);
        table = content::withMatchDice(table, [seed](const engine::SceneEntry& row) -> std::optional<std::uint32_t> {
            if (row.buildIndex == content::kForest || row.buildIndex == content::kDesert || row.buildIndex == content::kFarming) return seed;
            return std::nullopt;
        });
    }
    engine::Engine eng(platform, table);
    engine::SystemsOptions options;
    options.draw = true;
    options.audio.backend = engine::AudioBackend::Simulated;
    if (std::string cache = engine::SdlPlatform::cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")); !cache.empty())
        options.programCacheDir = cache + "/vantor/programs";
    engine::EngineSystems systems(eng, options);
    if (!systems.drawing) {
        std::fprintf(stderr, "vantor_playdriver: %s\n", systems.drawError.c_str());
        return 3;
    }
    systems.input.mouseAsFinger = true;
    systems.input.setPadMap(vocab::padMap());
    if (args.quality >= 0) systems.renderer.setQualityLevel(args.quality);
    Driver driver(eng, systems.renderer, args);
    driver.boot();
    driver.step("shot");
    for (std::string line; std::getline(steps, line);)
        if (!driver.step(line)) break;
    return 0;
}
