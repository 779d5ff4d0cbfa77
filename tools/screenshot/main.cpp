// vantor_screenshot: runs a scene on SDL's offscreen driver at a fixed step and writes the last frame as PNG.
//   vantor_screenshot --scene proving --seconds 2 --size 1280x720 --out shot.png [--quality 2] [--aa 8]
//   [--scale 1] (the world drawn at that share of the window, whatever the level and the device)
//   [--ad 6] (the built-in network's advertisement, up that many seconds at the capture) [--banner 1]
//   [--ad-kind rewarded|plain] [--ad-policy plainEvery=180,plainAfterMatch=60,...] (the network's settings)
//   [--window-alpha 0] [--check-world]
// --check-world fails (exit 5) when the middle of the picture, where only the world is drawn, is black.
//   In the forest: [--vantor 8 [--side 0]] stands the Vantor that far ahead of the player (and that far to
//   the right), [--fear 0.5] holds the fear meter, [--skin 0|1|2] chooses a skin for this shot,
//   [--face 1] shows the jumpscare face, [--dead 1] the death static, [--hunt 1] wakes it as a page held
//   does (its presence heard, and with --captions 1 told).
// In the menu: --switches 0|1 shows the options' two switches off or on (for this shot only).
// Forest extras: --battery 3..10 holds the flashlight at that level, --reload 1 starts a reload just
// before the shot, --door open|closed stands the player before the cabin door and sets it so,
// --seed N sets the match's dice (the weather, the ambience, the monster's draws and the page spots; 1 unless
// given), so a shot taken twice is the same picture; --rain 0|1 picks the weather (the first seed from N whose
// coin toss comes up so), --difficulty 2 plays on hard (spare batteries counted and laid out), --thunder 1 shows the flash, --fpsLabel 1 shows the frame counter (directly: the store's developer
// option would outlive the shot). --captions 1 turns the match's captions on and --brightness 0..15 sets the
// calibration's position, for the shot only (the player's own are put back).
// Linked shader programs are kept between runs in the game's own cache folder, as the game keeps them:
// a later shot loads them instead of compiling (the driver's GLSL compiler then never starts, 8 MB less
// in a match on a software driver). --program-cache 0 compiles every program afresh and keeps none.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "player/CharacterCamera.hpp"
#include "content/render/ProvingScene.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics.hpp"
#include "state/Vocabulary.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "content/Scenes.hpp"
#include "content/match/MatchDice.hpp"
#include "content/menu/MenuPanels.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "content/prefabs/PageSprites.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"
#include "state/PadMap.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "frontend/BrightnessCalibration.hpp"
#include "frontend/MainMenu.hpp"
#include "frontend/MapsMenu.hpp"
#include "frontend/NoticePanel.hpp"
#include "state/GameState.hpp"
#include "world/DoorInteraction.hpp"
#include "world/DoorState.hpp"
#include "world/Flashlight.hpp"
#include "world/FrameRate.hpp"
#include "world/RainManager.hpp"
#include "world/WorldRandom.hpp"
#include "match/Dead.hpp"
#include "match/GameMenu.hpp"
#include "monster/VantorAI.hpp"

namespace {

struct Args {
    std::string scene = "proving";
    double seconds = 2;
    int width = 1280, height = 720;
    std::string out = "shot.png";
    int quality = 2;
    int aa = -1;  // the quality level's own
    float scale = 0;  // the quality level's own (and its device's)
    int fps = 60;
    double ad = 0;  // seconds the advertisement has been up at the capture; 0 = none
    bool banner = false;
    bool adRewarded = true;  // --ad-kind: a rewarded card ("Reward in N") or a plain one
    // The card is asked for at once, so the network serves every request unless --ad-policy says otherwise.
    engine::AdPolicy adPolicy = engine::AdPolicy::everyRequest();
    double viaMenu = 0;     // seconds on the main menu before the scene loads, as a player comes to a match
    bool soundDevice = false;  // the game's own sound output (SDL) instead of the silent stand-in
    bool programCache = true;  // linked programs kept between runs, as the game keeps them
    std::string panel;      // menu: main, options, maps, confirm, loading, store, notice
    int language = -1;      // menu: 0 English, 1 Portuguese, 2 Spanish (stored as the player's choice)
    int page = -1;          // with --language: writes that page picture (0..5) instead of a scene
    bool windowAlpha = true;
    bool checkWorld = false;
    float vantor = -1;  // distance ahead of the player; < 0 leaves it where the map put it
    float side = 0;
    float fear = -1;
    int skin = -1;
    int switches = -1;  // the options' two switches (frame limit, gamepad) on or off for this shot
    bool face = false, dead = false;
    std::string screen;     // match: death (the moment of death), revive (the offer), notice (all pages), pause
    float battery = -1;  // the flashlight's own drain
    bool reload = false;
    std::string door;   // "", "open" or "closed"
    int rain = -1;      // the coin toss of the seed
    std::uint32_t seed = 1;  // the match's dice
    bool thunder = false;
    bool hunt = false;  // the Vantor awake, as a page held keeps it: its presence heard (and captioned)
    bool fpsLabel = false;
    int difficulty = -1;  // the start value
    int captions = -1;    // 1: the match's captions on, for this shot only
    int brightness = -1;  // the brightness calibration's position, for this shot only
    // --at x,z,yaw: where the player stands for the last frames (a page, a building's inside).
    bool at = false;
    float atX = 0, atZ = 0, atYaw = 0;
    // --look-up degrees: the camera tilted up (negative: down) for the same frames, as a player's look leaves it.
    bool lookSet = false;
    float lookUp = 0;
};

// The middle of the screen, away from the stick, the run button and the pause button (shares of the
// width and height from the top left); the browser tests judge the same box.
constexpr float kWorldRegion[4] = {0.3f, 0.12f, 0.7f, 0.6f};

struct RegionStats {
    double black = 0, mean = 0;
    int colours = 0;
};

// The process's high-water mark of resident memory so far, in KB (0 where the system does not say).
long residentPeakKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atol(line + 6);
    std::fclose(f);
    return kb;
}

RegionStats worldRegion(const engine::Bitmap& b) {
    RegionStats st;
    int x0 = static_cast<int>(kWorldRegion[0] * static_cast<float>(b.width));
    int y0 = static_cast<int>(kWorldRegion[1] * static_cast<float>(b.height));
    int x1 = static_cast<int>(kWorldRegion[2] * static_cast<float>(b.width));
    int y1 = static_cast<int>(kWorldRegion[3] * static_cast<float>(b.height));
    std::vector<std::uint32_t> colours;
    long n = 0, black = 0;
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = b.pixel(x, y);
            if (std::max({p[0], p[1], p[2]}) < 8) ++black;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            colours.push_back(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
            ++n;
        }
    std::sort(colours.begin(), colours.end());
    st.colours = static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
    st.black = n ? static_cast<double>(black) / static_cast<double>(n) : 1.0;
    st.mean = n ? sum / static_cast<double>(n) : 0.0;
    return st;
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--check-world") {
            a.checkWorld = true;
            continue;
        }
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        if (k == "--scene") a.scene = v;
        else if (k == "--seconds") a.seconds = std::atof(v);
        else if (k == "--size") {
            if (std::sscanf(v, "%dx%d", &a.width, &a.height) != 2 || a.width < 16 || a.height < 16) return false;
        } else if (k == "--out") a.out = v;
        else if (k == "--quality") a.quality = std::atoi(v);
        else if (k == "--aa") a.aa = std::atoi(v);
        else if (k == "--scale") a.scale = static_cast<float>(std::atof(v));
        else if (k == "--fps") a.fps = std::max(1, std::atoi(v));
        else if (k == "--ad") a.ad = std::atof(v);
        else if (k == "--banner") a.banner = std::atoi(v) != 0;
        else if (k == "--ad-kind") a.adRewarded = std::string_view(v) != "plain";
        else if (k == "--ad-policy") {
            if (!a.adPolicy.parse(v)) {
                std::fprintf(stderr, "vantor_screenshot: --ad-policy takes name=value,... of the network's settings\n");
                std::exit(2);
            }
        }
        else if (k == "--via-menu") a.viaMenu = std::atof(v);
        else if (k == "--sound") a.soundDevice = std::atoi(v) != 0;
        else if (k == "--program-cache") a.programCache = std::atoi(v) != 0;
        else if (k == "--panel") a.panel = v;
        else if (k == "--language") a.language = std::atoi(v);
        else if (k == "--page") a.page = std::atoi(v);
        else if (k == "--window-alpha") a.windowAlpha = std::atoi(v) != 0;
        else if (k == "--vantor") a.vantor = static_cast<float>(std::atof(v));
        else if (k == "--side") a.side = static_cast<float>(std::atof(v));
        else if (k == "--fear") a.fear = static_cast<float>(std::atof(v));
        else if (k == "--skin") a.skin = std::atoi(v);
        else if (k == "--switches") a.switches = std::atoi(v);
        else if (k == "--face") a.face = std::atoi(v) != 0;
        else if (k == "--dead") a.dead = std::atoi(v) != 0;
        else if (k == "--screen") a.screen = v;
        else if (k == "--battery") a.battery = static_cast<float>(std::atof(v));
        else if (k == "--reload") a.reload = std::atoi(v) != 0;
        else if (k == "--door") a.door = v;
        else if (k == "--rain") a.rain = std::atoi(v);
        else if (k == "--seed") a.seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
        else if (k == "--thunder") a.thunder = std::atoi(v) != 0;
        else if (k == "--hunt") a.hunt = std::atoi(v) != 0;
        else if (k == "--fpsLabel") a.fpsLabel = std::atoi(v) != 0;
        else if (k == "--difficulty") a.difficulty = std::atoi(v);
        else if (k == "--captions") a.captions = std::atoi(v);
        else if (k == "--brightness") a.brightness = std::atoi(v);
        else if (k == "--look-up") {
            a.lookUp = static_cast<float>(std::atof(v));
            a.lookSet = true;
        }
        else if (k == "--at") {
            if (std::sscanf(v, "%f,%f,%f", &a.atX, &a.atZ, &a.atYaw) != 3) return false;
            a.at = true;
        }
        else return false;
        ++i;
    }
    return true;
}

// Puts the Vantor and the fear meter where the shot wants them, each frame, once the scene is live.
void stage(engine::Engine& eng, const Args& a) {
    engine::Scene& scene = eng.scenes().activeScene();
    engine::SceneObject* player = scene.find("Player");
    engine::SceneObject* vantor = scene.find("Vantor");
    if (a.vantor >= 0 && player && vantor) {
        engine::Transform& p = player->transform();
        engine::Vec3 at = p.position() + p.forward() * a.vantor + p.right() * a.side;
        vantor->transform().setPosition({at.x, 0.0f, at.z});
    }
    // The death's own flag: the picture follows it each frame, and with it its lunge.
    if (a.face) game::currentState().match.Dead.vantorImageEnabled = true;
    if (a.dead) game::currentState().match.Dead.isDead = true;
    if (a.screen == "revive") game::currentState().match.Dead.reviveMenuEnabled = true;
    static bool died = false;  // once: the offer that follows must not bring a second death
    if (a.screen == "death" && !died)
        if (auto* dead = eng.scenes().findObjectOfType<game::Dead>()) {
            dead->death();
            died = true;
        }
    if (a.screen == "notice")
        if (engine::SceneObject* notice = scene.find("All Pages Notice"))
            if (auto* text = notice->getComponent<engine::Text>()) text->setEnabled(true);
    if (a.screen == "pause" && !game::currentState().match.GameMenu.isPaused)
        if (auto* menu = eng.scenes().findObjectOfType<game::GameMenu>(); menu && menu->runningSequences() == 0)
            menu->onPauseButton();
    if (a.hunt) game::currentState().match.VantorAI.canTeleport = true;
    if (a.fear >= 0) {
        game::currentState().match.Dead.canStaticEffect = true;
        game::currentState().match.VantorAI.fear = a.fear;
    }
}

// The first seed from `from` whose first coin toss (the match's weather) comes up `rain`.
std::uint32_t seedFor(int rain, std::uint32_t from) {
    for (std::uint32_t s = from;; ++s) {
        game::world_random::seed(s);
        if (game::world_random::range(0, 2) == rain) return s;
    }
}

// Every scene but the menu and the proving ground plays with dice from `seed`, so a shot repeats.
engine::SceneTable seeded(const engine::SceneTable& table, std::uint32_t seed) {
    return content::withMatchDice(table, [seed](const engine::SceneEntry& row) -> std::optional<std::uint32_t> {
        if (row.name == "menu" || row.name == "proving" || row.name == "death" || row.name == "win") return std::nullopt;
        return seed;
    });
}

// Sets the forest up for a shot of the flashlight, the door or the weather, just before the last frame.
void stageForest(engine::Engine& eng, const Args& args) {
    auto& scenes = eng.scenes();
    auto* flashlight = scenes.findObjectOfType<game::Flashlight>();
    if (flashlight && args.battery >= 0) flashlight->_battery = args.battery;
    if (flashlight && args.reload) flashlight->reloadLight();
    if (args.thunder)
        if (auto* rain = scenes.findObjectOfType<game::RainManager>(); rain && rain->thunderStormLight)
            rain->thunderStormLight->setEnabled(true);
    if (args.door.empty()) return;
    auto* doors = scenes.findObjectOfType<game::DoorInteraction>();
    auto* camera = engine::Camera::main();
    auto* doorState = scenes.findObjectOfType<game::DoorState>();
    if (!doors || !camera || !doorState) return;
    engine::SceneObject* door = &doorState->object();
    // Two steps out on the porch, facing the door's middle, a little to its handle side.
    engine::Transform& hinge = door->transform();
    engine::Transform* bodyPtr = camera->transform().parent();
    if (!bodyPtr) return;
    engine::Transform& body = *bodyPtr;
    // Measured from the closed leaf, which runs along the hinge's +x and faces out along its -z.
    const engine::Vec3 middle = hinge.transformPoint(engine::Vec3(0.58f, 0, 0));
    const engine::Vec3 out = -hinge.forward();
    engine::Vec3 stand = middle + out * 2.3f;
    stand.y = middle.y - 0.2f;
    body.setPosition(stand);
    const engine::Vec3 look = -out;
    body.setRotation(engine::angleAxis(std::atan2(look.x, look.z) * engine::kRadToDeg, {0, 1, 0}));
    camera->transform().setLocalRotation(engine::fromEuler({4.0f, 0, 0}));
    auto* state = door->getComponent<game::DoorState>();
    const bool wantOpen = args.door == "open";
    if (state->doorIsOpen != wantOpen) {
        eng.frame(1.0f / 60.0f);  // the crosshair's ray finds the door where the player now stands
        doors->openDoor();
        for (int i = 0; i < 90; ++i) eng.frame(1.0f / 60.0f);
    }
}

// Stands the player on the ground at the asked spot, facing the asked way; held for the last frames so
// the intro or a fall cannot take it elsewhere.
void placePlayer(engine::Engine& eng, const Args& a) {
    // The ground layer only: the player's own body must not lift it frame by frame.
    engine::SceneObject* player = eng.scenes().activeScene().find("Player");
    if (!player) return;
    engine::RaycastHit hit;
    float y = 0.2f;
    if (engine::physics::raycast({a.atX, 30.0f, a.atZ}, {0, -1, 0}, hit, 60.0f, engine::layerBit(vocab::kGroundLayer))) y = hit.point.y + 0.05f;
    player->transform().setPosition({a.atX, y, a.atZ});
    player->transform().setRotation(engine::angleAxis(a.atYaw, {0, 1, 0}));
    if (!a.lookSet) return;
    if (auto* look = eng.scenes().findObjectOfType<game::CharacterCamera>(); look && look->characterCamera) {
        look->rotationY = -a.lookUp;
        look->characterCamera->setLocalRotation(engine::angleAxis(look->rotationY, {1, 0, 0}));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: vantor_screenshot [--scene proving] [--seconds 2] [--size 1280x720] [--out shot.png] "
                     "[--quality 0|1|2] [--aa 0|2|8] [--scale 0.25..1] [--fps 60] [--ad seconds] [--ad-kind rewarded|plain] [--ad-policy name=value,...] [--banner 0|1] "
                     "[--panel main|options|more|brightness|maps|confirm|loading|store|notice|consent] [--language 0|1|2] [--page 0..5]\n"
                     "       [--window-alpha 0|1] [--check-world] [--vantor 8] [--side 0] [--fear 0.5] [--skin 0|1|2] [--face 1] [--dead 1]\n"
                     "       [--battery 3..10] [--reload 1] [--door open|closed] [--rain 0|1] [--seed N] [--thunder 1] [--fpsLabel 1] [--difficulty 0|1|2] [--captions 1] [--brightness 0..15] [--hunt 1]\n"
                     "       [--at x,z,yaw] [--look-up degrees] [--via-menu seconds] [--sound 0|1] [--program-cache 0|1]\n"
                     "       [--screen death|revive|notice|pause]\n");
        return 64;
    }
    if (args.page >= 0) {
        // A page picture as drawn for the match, straight to a file.
        auto page = content::pagePicture(args.language < 0 ? 0 : args.language, args.page);
        if (!page || !stbi_write_png(args.out.c_str(), page->width, page->height, 4, page->rgba().data(), page->width * 4)) {
            std::fprintf(stderr, "vantor_screenshot: no page %d in language %d\n", args.page, args.language);
            return 4;
        }
        return 0;
    }
    // No display needed: SDL's offscreen driver gives a real GL context.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatform platform;
    engine::SdlPlatform::Options opt;
    opt.width = args.width;
    opt.height = args.height;
    opt.hidden = true;
    opt.vsync = false;
    // A phone's browser page has no alpha channel: the renderer must reach such a window too.
    opt.alpha = args.windowAlpha;
    // As the game's window: no depth buffer of its own, the world reaches it through the renderer's target.
    opt.depth = false;
    if (!platform.open(opt)) {
        std::fprintf(stderr, "vantor_screenshot: %s\n", platform.error().c_str());
        return 2;
    }
    // The game's scenes by name, and the renderer's proving scene.
    engine::SceneTable table{{-1, "proving", content::buildProvingScene},
                             {-1, "forest", content::buildForest},
                             {-1, "desert", content::buildDesert},
                             {-1, "farm", content::buildFarming},
                             {-1, "menu", content::buildMainMenu},
                             {-1, "death", content::buildDeathScreen},
                             {-1, "win", content::buildWinScreen}};
    // The menu's YES loads its maps by build index, a step a frame, as in the game.
    table.add({content::kForest, "", content::buildForest, content::forestSteps});
    table.add({content::kDesert, "", content::buildDesert, content::desertSteps});
    table.add({content::kFarming, "", content::buildFarming, content::farmingSteps});
    if (!table.byName(args.scene)) {
        std::fprintf(stderr, "vantor_screenshot: unknown scene \"%s\" (known: proving, forest, desert, farm, menu, death, win)\n",
                     args.scene.c_str());
        return 64;
    }
    if (args.rain == 0 || args.rain == 1) args.seed = seedFor(args.rain, args.seed);
    // The picture leaves the match before it is written: encoding it is no part of a match's memory.
    engine::Bitmap shot;
    long matchPeakKb = 0;  // the process's peak before the capture frame
    engine::Renderer::Stats st;
    int samples = 0;
    {
        engine::Engine eng(platform, seeded(table, args.seed));
        engine::SystemsOptions systemsOptions;
        systemsOptions.draw = true;
        if (args.programCache)
            if (std::string cache = engine::SdlPlatform::cacheHome(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
                !cache.empty())
                systemsOptions.programCacheDir = cache + "/vantor/programs";
        // --sound 1 opens the game's own output the way the game does (src/app/main.cpp).
        systemsOptions.audio.backend = args.soundDevice ? engine::AudioBackend::Sdl : engine::AudioBackend::Simulated;
        systemsOptions.audio.openInBackground = args.soundDevice;
        engine::EngineSystems systems(eng, systemsOptions);
        systems.input.setPadMap(vocab::padMap());
        if (!systems.drawing) {
            std::fprintf(stderr, "vantor_screenshot: %s\n", systems.drawError.c_str());
            return 3;
        }
        engine::Renderer& renderer = systems.renderer;
        renderer.setQualityLevel(args.quality);
        if (args.aa >= 0) renderer.setAntiAliasing(args.aa);
        if (args.scale > 0) renderer.setRenderScale(args.scale);
        if (args.language >= 0) {
            eng.settings().setInt("currentLanguage", args.language);
            // A match loaded straight, not through the menu, takes the menu's choice from here.
            game::stateOf(eng).menu.LanguageManager.currentLanguage = args.language;
        }
        // The shot's skin is the shot's alone: the player's own choice is put back afterwards.
        const bool hadSkin = eng.settings().hasKey(keys::skinSelected.name);
        const std::int32_t ownSkin = hadSkin ? eng.settings().getInt(keys::skinSelected.name) : 0;
        if (args.skin >= 0) eng.settings().setInt(keys::skinSelected.name, args.skin);
        // So are the captions and the brightness: the store holds them for the shot and gets the player's back.
        struct HeldKey {
            const keys::Key& key;
            int value;
            bool had = false;
            std::int32_t own = 0;
        };
        std::vector<HeldKey> held;
        if (args.captions >= 0) held.push_back({keys::captions, args.captions});
        if (args.brightness >= 0) held.push_back({keys::brightness, args.brightness});
        // So are the switches the options show.
        if (args.switches >= 0) {
            held.push_back({keys::fpsLimit, args.switches ? 1 : 0});
            held.push_back({keys::usingGamepad, args.switches ? 1 : 0});
        }
        for (HeldKey& k : held) {
            k.had = eng.settings().hasKey(k.key.name);
            k.own = k.had ? eng.settings().getInt(k.key.name) : 0;
            eng.settings().setInt(k.key.name, k.value);
        }
        // A scene other than the menu, which reads the brightness at its creation, gets it from here.
        if (args.brightness >= 0) renderer.setPictureGamma(game::BrightnessCalibration::gammaAt(args.brightness));
        if (args.difficulty >= 0) game::currentState().menu.MainMenu.currentDifficulty = args.difficulty;
        float dt = 1.0f / static_cast<float>(args.fps);
        if (args.viaMenu > 0) {
            // What a match holds after the menu: the menu's scene, music and pictures made, then let go.
            eng.scenes().loadSceneAsync("menu");
            for (long i = 0, n = static_cast<long>(args.viaMenu * args.fps + 0.5); i <= n; ++i) eng.frame(dt);
        }
        eng.scenes().loadSceneAsync(args.scene);
        auto frames = static_cast<long>(args.seconds * args.fps + 0.5);
        auto adFrame = args.ad > 0 ? std::max(0L, frames - static_cast<long>(args.ad * args.fps + 0.5)) : -1L;
        const bool midLoad = args.panel == "loading";
        bool midLoadTaken = false;
        for (long i = 0; i <= frames; ++i) {
            if (i == 1 && !args.panel.empty() && !content::menu::openPanel(eng.scenes(), args.panel)) {
                std::fprintf(stderr, "vantor_screenshot: unknown panel \"%s\"\n", args.panel.c_str());
                return 64;
            }
            if (midLoad && i > 0) {
                // The shot of the loading panel is the first frame after its bar passes 40 %, steps still to run.
                auto* maps = eng.scenes().findObjectOfType<game::MapsMenu>();
                if (midLoadTaken || !maps) break;
                if (maps->loadingBar && maps->loadingBar->value() >= 0.4f) {
                    std::printf("loading bar at %.2f\n", maps->loadingBar->value());
                    renderer.captureNextFrame();
                    midLoadTaken = true;
                }
                eng.frame(dt);
                continue;
            }
            // A second early, so the counter has measured a few refreshes by the shot.
            if (i == std::max(1L, frames - args.fps) && args.fpsLabel)
                if (auto* counter = eng.scenes().findObjectOfType<game::FrameRate>(true)) counter->object().setActive(true);
            if (i == frames) {
                // The capture's read-back (a window-sized picture) is the tool's, not the match's.
                matchPeakKb = residentPeakKb();
                stageForest(eng, args);
                renderer.captureNextFrame();
            }
            if (i == 1 && args.banner) {
                systems.adNetwork.setBannerPosition(engine::BannerPosition::TopCenter);
                systems.adNetwork.showBanner("banner");
            }
            if (i == adFrame) {
                // The network as a player meets it once loaded; a scene without a manager starts it here.
                systems.adNetwork.initialize("0000000", true);
                systems.adNetwork.setReady(true);
                systems.adNetwork.setPolicy(args.adPolicy);
                systems.adNetwork.show("interstitial", args.adRewarded ? engine::AdIntent::Rewarded : engine::AdIntent::Plain);
            }
            stage(eng, args);
            if (args.at && i + 20 >= frames) placePlayer(eng, args);
            eng.frame(dt);
        }
        if (args.skin >= 0 && (hadSkin || ownSkin != args.skin)) eng.settings().setInt(keys::skinSelected.name, ownSkin);
        for (const HeldKey& k : held) {
            if (k.had) eng.settings().setInt(k.key.name, k.own);
            else eng.settings().deleteKey(k.key.name);
        }
        shot = renderer.takeCapture();
        st = renderer.stats();
        samples = renderer.activeSamples();
    }
    if (shot.width == 0 || !stbi_write_png(args.out.c_str(), shot.width, shot.height, 4, shot.rgba().data(), shot.width * 4)) {
        std::fprintf(stderr, "vantor_screenshot: could not write %s\n", args.out.c_str());
        return 4;
    }
    std::printf("%s: %dx%d, %d of %d drawables visible, %d draw calls, %d triangles, %d instances, %d rain streaks, %d samples\n",
                args.out.c_str(), shot.width, shot.height, st.visible, st.drawables, st.drawCalls, st.triangles, st.instances,
                st.rainStreaks, samples);
    if (matchPeakKb > 0)
        std::printf("peak resident: %.1f MiB in the match, %.1f MiB with the capture\n", matchPeakKb / 1024.0,
                    residentPeakKb() / 1024.0);
    RegionStats world = worldRegion(shot);
    std::printf("world region: mean grey %.1f, %d colours, %.1f%% black\n", world.mean, world.colours,
                world.black * 100.0);
    // A night forest still shows its lit path, fog and sky there; a world that never reached the
    // window is one flat colour.
    if (args.checkWorld && (world.black > 0.9 || world.colours < 64 || world.mean < 4)) {
        std::fprintf(stderr, "vantor_screenshot: the world is not drawn in the middle of %s\n", args.out.c_str());
        return 5;
    }
    return 0;
}
