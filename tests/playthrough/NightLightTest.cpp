// What a player sees of the forest by night, drawn by the real renderer on SDL's offscreen driver: how far
// a fresh battery's beam lights the ground and the trunks, and whether a page stands out in it. The
// player stands where the forest itself puts paths, trees and pages; nothing is moved for the camera.
// The world is drawn at the share of the window a phone's GPU draws it at, as the player sees it.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "content/forest/ForestLayout.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestMap.hpp"
#include "content/match/MapLayout.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Renderer.hpp"
#include "player/CharacterCamera.hpp"
#include "playthrough/ScriptedPlayer.hpp"
#include "state/Vocabulary.hpp"
#include "world/Flashlight.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

struct Box {
    int x0, y0, x1, y1;  // inclusive pixels, rows from the top
};

double meanLuma(const engine::Bitmap& b, Box r) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, r.y0); y <= std::min(b.height - 1, r.y1); ++y)
        for (int x = std::max(0, r.x0); x <= std::min(b.width - 1, r.x1); ++x) {
            const std::uint8_t* p = b.pixel(x, y);
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            ++n;
        }
    return n ? sum / n : 0;
}

// The mean of the ring `around` leaves about `inner`: what surrounds it on the screen.
double ringLuma(const engine::Bitmap& b, Box inner, int around) {
    const Box outer{inner.x0 - around, inner.y0 - around, inner.x1 + around, inner.y1 + around};
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, outer.y0); y <= std::min(b.height - 1, outer.y1); ++y)
        for (int x = std::max(0, outer.x0); x <= std::min(b.width - 1, outer.x1); ++x) {
            if (x >= inner.x0 && x <= inner.x1 && y >= inner.y0 && y <= inner.y1) continue;
            const std::uint8_t* p = b.pixel(x, y);
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            ++n;
        }
    return n ? sum / n : 0;
}

// The share `q` (0..1) of the sorted grey levels inside `r`.
double lumaQuantile(const engine::Bitmap& b, Box r, double q) {
    std::vector<double> v;
    for (int y = std::max(0, r.y0); y <= std::min(b.height - 1, r.y1); ++y)
        for (int x = std::max(0, r.x0); x <= std::min(b.width - 1, r.x1); ++x) {
            const std::uint8_t* p = b.pixel(x, y);
            v.push_back(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        }
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

float groundAt(float x, float z) {
    engine::RaycastHit hit;
    if (engine::physics::raycast({x, 40.0f, z}, {0, -1, 0}, hit, 80.0f, engine::layerBit(vocab::kGroundLayer)))
        return hit.point.y;
    return 0;
}

// True when nothing stands between the two points (the ground and every collider count).
bool clearLine(Vec3 from, Vec3 to, float slack = 0.3f) {
    const Vec3 d = to - from;
    const float length = glm::length(d);
    engine::RaycastHit hit;
    return !engine::physics::raycast(from, d / length, hit, std::max(0.0f, length - slack));
}

class NightLight : public ::testing::Test {
protected:
    void open(int width, int height, int map = content::kForest) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::SdlPlatform::Options o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        ASSERT_TRUE(window.open(o)) << window.error();
        engine::SystemsOptions options;
        options.draw = true;
        options.audio.backend = engine::AudioBackend::Simulated;
        h.emplace(vtest::seededScenes(1), width, height, options);
        ASSERT_TRUE(h->systems.drawing) << h->systems.drawError;
        auto& renderer = h->systems.renderer;
        renderer.setDrawing(false);
        h->load(map);
        h->stepSeconds(9.0, 0.1f);  // the walk-in, without drawing
        flashlight = h->engine.scenes().findObjectOfType<game::Flashlight>();
        look = h->engine.scenes().findObjectOfType<game::CharacterCamera>();
        player = h->engine.scenes().activeScene().find("Player");
        ASSERT_TRUE(flashlight && look && player);
    }

    void setLevel(int level) {
        auto& renderer = h->systems.renderer;
        renderer.setQualityLevel(level);
        renderer.setRenderScale(engine::Renderer::kQualityLevels[level].renderScale);
    }

    /// The player's body stands at `feet` facing `yaw` degrees, looking level ahead, the lamp on a
    /// fresh battery (or off); the frame is drawn and returned.
    const engine::Bitmap& shoot(Vec3 feet, float yaw, bool beamOn, float pitch = 0) {
        auto& renderer = h->systems.renderer;
        auto place = [&] {
            player->transform().setPosition(feet + Vec3(0, 0.05f, 0));
            player->transform().setRotation(engine::angleAxis(yaw, {0, 1, 0}));
            look->rotationY = pitch;
            look->characterCamera->setLocalRotation(engine::angleAxis(pitch, {1, 0, 0}));
            flashlight->_battery = flashlight->reloadValue;
            if (beamOn) flashlight->lightOn();
            else flashlight->lightOff();
        };
        place();
        h->step();
        renderer.setDrawing(true);
        place();
        h->step(2);
        place();
        renderer.captureNextFrame();
        h->step();
        renderer.setDrawing(false);
        // VANTOR_NIGHT_SHOTS=dir keeps every picture, to look at what the test judged.
        if (const char* dir = std::getenv("VANTOR_NIGHT_SHOTS")) {
            const engine::Bitmap& b = renderer.lastCapture();
            const std::string file = std::string(dir) + "/shot-" + std::to_string(shots++) + ".png";
            stbi_write_png(file.c_str(), b.width, b.height, 4, b.rgba().data(), b.width * 4);
        }
        return renderer.lastCapture();
    }

    /// Where `world` lands in the last picture; nothing when behind the camera.
    std::optional<Vec2> onScreen(Vec3 world, const engine::Bitmap& b) const {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vec4 clip = camera->viewProjection() * engine::Vec4(world, 1);
        if (clip.w <= 0.01f) return std::nullopt;
        const Vec3 ndc = Vec3(clip) / clip.w;
        return Vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(b.width), (0.5f - ndc.y * 0.5f) * static_cast<float>(b.height));
    }

    engine::SdlPlatform window;
    std::optional<vtest::GameHarness> h;
    game::Flashlight* flashlight = nullptr;
    game::CharacterCamera* look = nullptr;
    engine::SceneObject* player = nullptr;
    int shots = 0;
};

constexpr float kEye = 1.6f;
constexpr float kBeside = 5.0f;  // degrees

// A straight stretch of the forest's own paths with open ground for `length` units ahead, seen from the
// eye all the way: where a player walking a path looks along it.
struct Stretch {
    Vec3 feet;
    float yaw;
};
std::optional<Stretch> openStretch(const content::ForestLayout& forest, float length) {
    for (const content::PathSegment& s : forest.paths) {
        const Vec2 along = s.to - s.from;
        const float segment = glm::length(along);
        if (segment < 6) continue;
        const Vec2 dir = along / segment;
        for (float t = 0; t < segment; t += 3) {
            const Vec2 at = s.from + dir * t;
            const Vec3 feet(at.x, groundAt(at.x, at.y), at.y);
            const Vec3 eye = feet + Vec3(0, kEye, 0);
            bool open = true;
            for (float d = 4; d <= length && open; d += 2) {
                const Vec2 p = at + dir * d;
                const Vec3 ground(p.x, groundAt(p.x, p.y), p.y);
                open = std::abs(ground.y - feet.y) < 1.5f && clearLine(eye, ground + Vec3(0, 0.05f, 0)) &&
                       clearLine(feet + Vec3(0, 0.5f, 0), ground + Vec3(0, 0.5f, 0));
            }
            if (open) return Stretch{feet, std::atan2(dir.x, dir.y) * engine::kRadToDeg};
        }
    }
    return std::nullopt;
}

TEST_F(NightLight, AFreshBeamLightsTheGroundToTwentyMetresAndATrunkToTwentyFive) {
    open(1280, 720);
    const content::ForestLayout forest = content::makeForestLayout();
    const std::optional<Stretch> stretch = openStretch(forest, 21);
    ASSERT_TRUE(stretch) << "no open straight stretch of path in the forest";
    const Vec3 dir(std::sin(stretch->yaw * engine::kDegToRad), 0, std::cos(stretch->yaw * engine::kDegToRad));

    // A trunk 24 to 26 units off, in plain sight from the eye.
    std::optional<Vec3> trunk;
    Vec3 trunkFeet{0};
    for (const content::TreeSpot& t : forest.trees) {
        for (float ahead = 0; ahead <= 12 && !trunk; ahead += 3) {
            const Vec3 feet = stretch->feet + dir * ahead;
            const Vec3 mid(t.position.x, t.position.y + 1.4f, t.position.z);
            const Vec3 eye(feet.x, groundAt(feet.x, feet.z) + kEye, feet.z);
            const float d = glm::length(Vec2(mid.x - eye.x, mid.z - eye.z));
            if (d < 24.5f || d > 25.5f) continue;
            // Aimed at the trunk's near face, not its axis.
            const Vec3 face = mid - glm::normalize(Vec3(mid.x - eye.x, 0, mid.z - eye.z)) * t.trunkRadius;
            if (clearLine(eye, face, 0.2f)) {
                trunk = mid;
                trunkFeet = Vec3(feet.x, groundAt(feet.x, feet.z), feet.z);
            }
        }
        if (trunk) break;
    }
    ASSERT_TRUE(trunk) << "no trunk in sight 25 units off the path";

    struct Row {
        int level;
    };
    for (Row row : {Row{2}, Row{0}}) {
        setLevel(row.level);
        const engine::Bitmap lit = shoot(stretch->feet, stretch->yaw, true);
        const engine::Bitmap dark = shoot(stretch->feet, stretch->yaw, false);
        for (float d : {5.0f, 10.0f, 15.0f, 20.0f}) {
            const Vec3 p = stretch->feet + dir * d;
            const Vec3 ground(p.x, groundAt(p.x, p.z), p.z);
            const std::optional<Vec2> at = onScreen(ground, lit);
            ASSERT_TRUE(at) << d;
            const int x = static_cast<int>(at->x), y = static_cast<int>(at->y);
            const Box box{x - 6, y - 2, x + 6, y + 2};
            const double on = meanLuma(lit, box), off = meanLuma(dark, box);
            // Lit: plainly brighter than the same ground in the dark, as the eye reads a pool of light.
            EXPECT_GT(on, off * 1.5) << "level " << row.level << ": the ground " << d << " units along the beam (" << on
                                     << " lit, " << off << " dark)";
            EXPECT_GT(on - off, 5.0) << "level " << row.level << ", " << d << " units";
        }
        const Vec3 toTrunk = *trunk - (trunkFeet + Vec3(0, kEye, 0));
        const float yaw = std::atan2(toTrunk.x, toTrunk.z) * engine::kRadToDeg + kBeside;
        const engine::Bitmap trunkLit = shoot(trunkFeet, yaw, true);
        const engine::Bitmap trunkDark = shoot(trunkFeet, yaw, false);
        const std::optional<Vec2> at = onScreen(*trunk, trunkLit);
        ASSERT_TRUE(at);
        const int x = static_cast<int>(at->x), y = static_cast<int>(at->y);
        const Box box{x - 1, y - 4, x + 1, y + 4};
        const double on = meanLuma(trunkLit, box), off = meanLuma(trunkDark, box);
        EXPECT_GT(on, off * 1.5) << "level " << row.level << ": the trunk 25 units off (" << on << " lit, " << off << " dark)";
        EXPECT_GT(on - off, 5.0) << "level " << row.level << ": the trunk 25 units off";
    }
}

// Where a player stands `distance` units off a page pinned at `t`, `side` degrees round from straight in
// front of it, looking at it; nothing when the ground there is well above or below the page.
struct PageView {
    Vec3 feet;
    float yaw;
    float pitch;
    Vec3 corners[4];
};
std::optional<PageView> pageView(const engine::Transform& t, float distance, float side) {
    const Vec3 into = t.forward();  // into what it is pinned to
    const Vec3 flat = engine::angleAxis(side, {0, 1, 0}) * glm::normalize(Vec3(into.x, 0, into.z));
    const Vec3 back = t.position() - flat * distance;
    const Vec3 feet(back.x, groundAt(back.x, back.z), back.z);
    if (std::abs(feet.y + kEye - t.position().y) > 2.0f) return std::nullopt;
    // A few degrees to the side of the crosshair, which would stand on the page's middle, and the pitch
    // that puts the page in the middle of the view, as a player looks at what they see.
    const float rise = t.position().y - (feet.y + kEye);
    PageView v{feet, std::atan2(flat.x, flat.z) * engine::kRadToDeg + kBeside, -std::atan2(rise, distance) * engine::kRadToDeg, {}};
    const Vec3 right = t.right(), up = t.up();
    int i = 0;
    for (float sx : {-0.15f, 0.15f})
        for (float sy : {-0.2f, 0.2f}) v.corners[i++] = t.position() + right * sx + up * sy;
    return v;
}

// The bearings round a page a player may look at it from, nearest straight in front first.
constexpr float kBearings[] = {0, 15, -15, 30, -30, 45, -45, 60, -60};

struct PageCase {
    const char* name;
    int map;
    bool page02Indoors;  // hangs inside a building: no spot fifteen units off sees it through the walls
    int width, height;
};

content::MapLayout layoutOf(int map) {
    if (map == content::kDesert) return content::desertMap(content::makeDesertLayout());
    if (map == content::kFarming) return content::farmMap(content::makeFarmLayout());
    return content::forestMap(content::makeForestLayout());
}

class PageInTheBeam : public NightLight, public ::testing::WithParamInterface<PageCase> {
protected:
    /// The page's own pixels in `shot` from `view`: the sheet less a pixel's edge, where it blends into
    /// what is behind it.
    std::optional<Box> sheetOn(const PageView& view, const engine::Bitmap& shot) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec3& c : view.corners) {
            const std::optional<Vec2> at = onScreen(c, shot);
            if (!at) return std::nullopt;
            x0 = std::min(x0, at->x), y0 = std::min(y0, at->y), x1 = std::max(x1, at->x), y1 = std::max(y1, at->y);
        }
        const Box sheet{static_cast<int>(std::ceil(x0)) + 1, static_cast<int>(std::ceil(y0)) + 1,
                        static_cast<int>(std::floor(x1)) - 1, static_cast<int>(std::floor(y1)) - 1};
        if (sheet.x1 < sheet.x0 || sheet.y1 < sheet.y0 || sheet.x0 < 0 || sheet.y0 < 0 || sheet.x1 >= shot.width ||
            sheet.y1 >= shot.height)
            return std::nullopt;
        return sheet;
    }

    /// Whether a player at `view` sees `page` in the beam: the picture with the page and the one without it
    /// differ over nearly all of the sheet. What hides it (a wall's corner, a pine's crown, a rock) is
    /// whatever the picture draws, colliders or not.
    bool seesPage(const PageView& view, engine::SceneObject& page) {
        const engine::Bitmap with = shoot(view.feet, view.yaw, true, view.pitch);
        const std::optional<Box> sheet = sheetOn(view, with);
        if (!sheet) return false;
        page.setActive(false);
        const engine::Bitmap& without = shoot(view.feet, view.yaw, true, view.pitch);
        page.setActive(true);
        int differ = 0, all = 0;
        for (int y = sheet->y0; y <= sheet->y1; ++y)
            for (int x = sheet->x0; x <= sheet->x1; ++x, ++all)
                if (std::abs(meanLuma(with, {x, y, x, y}) - meanLuma(without, {x, y, x, y})) > 12) ++differ;
        return differ >= all * 9 / 10;
    }
};

// Every spot a page may stand at, both of each page that moves and the two that stay: which of them a
// match uses is the dice's, and a player finds whichever it is. Fifteen units off, the player stands
// where they would to look at it: straight in front if the page shows from there, else as little to one
// side as shows it.
TEST_P(PageInTheBeam, StandsOutFifteenMetresOffShowsItsDrawingAtFiveAndIsDarkWithoutTheBeam) {
    open(GetParam().width, GetParam().height, GetParam().map);
    setLevel(2);  // the game's default level
    const content::MapLayout map = layoutOf(GetParam().map);
    struct Spot {
        std::string name;
        Vec3 at;
        float yaw;
        bool indoors;  // seen from its doorway, never from fifteen units
    };
    std::vector<Spot> spots;
    for (std::size_t k = 0; k < map.movablePages.size(); ++k) {
        const content::PageSpots& two = map.movablePages[k];
        spots.push_back({"movable page " + std::to_string(k) + " spot a", two.a, two.yawA, false});
        spots.push_back({"movable page " + std::to_string(k) + " spot b", two.b, two.yawB, false});
    }
    // Page 02 of the forest hangs inside the cabin (the desert's inside the eastern shack): no spot fifteen
    // units off sees it through the walls, so it is judged only at five, from inside the door.
    spots.push_back({"page 02", map.page02, map.page02Yaw, GetParam().page02Indoors});
    spots.push_back({"page 05", map.page05, map.page05Yaw, false});
    // One page of the match goes round every spot; the others are put away, so the one judged is the
    // only sheet on its spot (the match's own may stand on it).
    engine::SceneObject* page = nullptr;
    for (int number = 1; number <= 6; ++number) {
        engine::SceneObject* o = h->engine.scenes().activeScene().find("Page 0" + std::to_string(number));
        if (!o || !o->activeInHierarchy()) continue;
        if (page) o->setActive(false);
        else page = o;
    }
    ASSERT_NE(page, nullptr) << "no page in the match";
    std::printf("%s %dx%d spot                     bearing 15 m beam  around  no beam  around    5 m ink  paper\n",
                GetParam().name, GetParam().width, GetParam().height);
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.name);
        // The match's own page, moved to the spot as the placement puts it there.
        page->transform().setPosition(spot.at);
        page->transform().setRotation(engine::angleAxis(spot.yaw, {0, 1, 0}));
        h->step();
        const std::string size = std::string(GetParam().name) + ", " + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
        double inBeam = -1, aroundLit = -1, dark = -1, aroundDark = -1;
        float bearing = 0;
        if (!spot.indoors) {
            std::optional<PageView> far;
            for (float side : kBearings) {
                far = pageView(page->transform(), 15, side);
                if (far && seesPage(*far, *page)) {
                    bearing = side;
                    break;
                }
                far.reset();
            }
            // None at all is the map's fault: the page is hidden from every way a player comes at it.
            EXPECT_TRUE(far) << "no spot fifteen units round the page at " << spot.at.x << ", " << spot.at.z
                             << " sees it in the beam";
            for (bool beam : {true, false}) {
                if (!far) break;
                const engine::Bitmap& shot = shoot(far->feet, far->yaw, beam, far->pitch);
                const std::optional<Box> sheet = sheetOn(*far, shot);
                ASSERT_TRUE(sheet);
                const int ring = std::max(4, sheet->x1 - sheet->x0 + 1);
                const double lit = meanLuma(shot, *sheet);
                const double rest = ringLuma(shot, {sheet->x0 - 1, sheet->y0 - 1, sheet->x1 + 1, sheet->y1 + 1}, ring);
                const std::string where = size + ", page at " + std::to_string(spot.at.x) + ", " + std::to_string(spot.at.z) + ", 15 units, " + std::to_string(static_cast<int>(bearing)) + " degrees aside";
                if (beam) {
                    EXPECT_GT(lit, 3.0 * rest) << where << ", beam on: the page (" << lit << ") against what surrounds it (" << rest << ")";
                    inBeam = lit, aroundLit = rest;
                } else {
                    // Dark without the beam: no brighter than what it is pinned to and what stands round it,
                    // and the beam, not a lamp by the page, made it bright.
                    EXPECT_LT(lit, 1.5 * rest) << where << ", beam off: the page (" << lit << ") stands out (around " << rest << ")";
                    EXPECT_LT(lit, inBeam / 5) << where << ", beam off: the page (" << lit << ") against " << inBeam << " in the beam";
                    dark = lit, aroundDark = rest;
                }
            }
        }
        // Five units off, straight in front or as little aside as a clear line allows.
        std::optional<PageView> near;
        for (float side : kBearings) {
            near = pageView(page->transform(), 5, side);
            if (near && clearLine(near->feet + Vec3(0, kEye, 0), spot.at, 0.3f)) break;
            near.reset();
        }
        EXPECT_TRUE(near) << "no clear sight of the page from 5 units";
        if (!near) continue;
        const engine::Bitmap& shot = shoot(near->feet, near->yaw, true, near->pitch);
        const std::optional<Box> sheet = sheetOn(*near, shot);
        EXPECT_TRUE(sheet) << "the page is out of the picture 5 units off";
        if (!sheet) continue;
        // Legible: its ink stays dark on the lit paper, neither washed out nor sunk in the dark.
        const double ink = lumaQuantile(shot, *sheet, 0.05), paper = lumaQuantile(shot, *sheet, 0.6);
        EXPECT_GT(paper, 150) << size << ", 5 units: the paper is not lit";
        EXPECT_LT(ink, paper * 0.6) << size << ", 5 units: the drawing (" << ink << ") is lost on the paper (" << paper << ")";
        if (spot.indoors)
            std::printf("  %-28s   (indoors: 5 units only)                         %8.1f %6.1f\n", spot.name.c_str(), ink, paper);
        else
            std::printf("  %-28s %5.0f %9.1f %7.1f %8.1f %7.1f   %8.1f %6.1f\n", spot.name.c_str(), bearing, inBeam, aroundLit,
                        dark, aroundDark, ink, paper);
    }
}

INSTANTIATE_TEST_SUITE_P(NightLight, PageInTheBeam,
                         ::testing::Values(PageCase{"forest", content::kForest, true, 1280, 720},
                                           PageCase{"forest", content::kForest, true, 844, 390}),
                         [](const auto& p) {
                             return std::string(p.param.name) + "_" + std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace

namespace {

struct MapRow {
    const char* name;
    int map;
};

class WarmLights : public NightLight, public ::testing::WithParamInterface<MapRow> {};

TEST_P(WarmLights, EachShowsAsAPointOfLightFromFortyMetres) {
    open(844, 390, GetParam().map);
    setLevel(2);
    std::vector<Vec3> lamps;
    for (const auto& o : h->engine.scenes().activeScene().objects())
        if (o->name() == "Warm Light") lamps.push_back(o->transform().position());
    ASSERT_FALSE(lamps.empty()) << "the map has no warm light";
    for (const Vec3& lamp : lamps) {
        // Walked round at 40 units, sixteen ways: from at least one of them, where nothing solid stands
        // between, a player sees it as a bright point (a crown of leaves may hide it from another).
        double best = 0, bestAround = 0;
        int tried = 0;
        for (int k = 0; k < 16 && !(best > 90 && best > 3 * bestAround); ++k) {
            const float a = static_cast<float>(k) * 22.5f * engine::kDegToRad;
            const Vec2 at(lamp.x + 40.0f * std::sin(a), lamp.z + 40.0f * std::cos(a));
            const Vec3 feet(at.x, groundAt(at.x, at.y), at.y);
            if (std::abs(at.x) > 75 || std::abs(at.y) > 75 || !clearLine(feet + Vec3(0, kEye, 0), lamp, 0.4f)) continue;
            ++tried;
            const Vec3 to = lamp - (feet + Vec3(0, kEye, 0));
            const float yaw = std::atan2(to.x, to.z) * engine::kRadToDeg + kBeside;
            const float pitch = -std::atan2(to.y, glm::length(Vec2(to.x, to.z))) * engine::kRadToDeg;
            const engine::Bitmap& shot = shoot(feet, yaw, false, pitch);
            const std::optional<Vec2> onShot = onScreen(lamp, shot);
            ASSERT_TRUE(onShot);
            const int x = static_cast<int>(onShot->x), y = static_cast<int>(onShot->y);
            double brightest = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) brightest = std::max(brightest, meanLuma(shot, {x + dx, y + dy, x + dx, y + dy}));
            if (brightest > best) {
                best = brightest;
                bestAround = ringLuma(shot, {x - 3, y - 3, x + 3, y + 3}, 8);
            }
        }
        ASSERT_GT(tried, 0) << GetParam().name << ": the light at " << lamp.x << ", " << lamp.z << " is walled in";
        EXPECT_GT(best, 90) << GetParam().name << ": the light at " << lamp.x << ", " << lamp.z << " from 40 units";
        EXPECT_GT(best, 3 * bestAround) << GetParam().name << ": the light at " << lamp.x << ", " << lamp.z << " (around "
                                        << bestAround << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(NightLight, WarmLights,
                         ::testing::Values(MapRow{"forest", content::kForest}, MapRow{"desert", content::kDesert},
                                           MapRow{"farm", content::kFarming}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
