// Finding the way on the three real maps without knowing where anything is: each map names at least
// six landmarks, every page spot lies on or beside the one its row gives and within a few steps of a
// trail, the trails join the start and are a worn surface underfoot where the grass or the sand is not,
// the warm lights stand by landmarks but never on a page, and the trailhead board by the start paints
// every landmark's name in the player's language.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/forest/ForestMap.hpp"
#include "content/prefabs/Wayfinding.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "harness/GameHarness.hpp"
#include "localization/TextTable.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using loc::TextId;
using vocab::Surface;

/// One page spot: which page and which of its spots, and the landmark a player finds it by.
struct SpotRow {
    const char* page;
    TextId landmark;
};

struct MapCase {
    const char* name;
    int buildIndex;
    std::function<content::MapLayout()> layout;
    Surface ground;  ///< what the map is underfoot off its trails
    /// Pages 01a, 01b, 03a, 03b, 04a, 04b, 06a, 06b, 02, 05, in this order.
    std::vector<SpotRow> spots;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

const MapCase kMaps[] = {
    {"forest", content::kForest, [] { static const auto f = content::makeForestLayout(); return content::forestMap(f); },
     Surface::Grass,
     {{"01a", TextId::MarkCabin}, {"01b", TextId::MarkCabin}, {"03a", TextId::MarkOutcrop}, {"03b", TextId::MarkFallenTree},
      {"04a", TextId::MarkFootbridge}, {"04b", TextId::MarkStoneRing}, {"06a", TextId::MarkLookout}, {"06b", TextId::MarkWell},
      {"02", TextId::MarkCabin}, {"05", TextId::MarkTruck}}},
    {"desert", content::kDesert, [] { static const auto d = content::makeDesertLayout(); return content::desertMap(d); },
     Surface::Sand,
     {{"01a", TextId::MarkGasStation}, {"01b", TextId::MarkGasStation}, {"03a", TextId::MarkWaterTower},
      {"03b", TextId::MarkBillboard}, {"04a", TextId::MarkWestShack}, {"04b", TextId::MarkWreckedCar}, {"06a", TextId::MarkBridge},
      {"06b", TextId::MarkEastShack}, {"02", TextId::MarkEastShack}, {"05", TextId::MarkCamp}}},
    {"farm", content::kFarming, [] { static const auto f = content::makeFarmLayout(); return content::farmMap(f); },
     Surface::Grass,
     {{"01a", TextId::MarkFarmhouse}, {"01b", TextId::MarkBarn}, {"03a", TextId::MarkBarn}, {"03b", TextId::MarkTractor},
      {"04a", TextId::MarkScarecrow}, {"04b", TextId::MarkWell}, {"06a", TextId::MarkWindmill}, {"06b", TextId::MarkJetty},
      {"02", TextId::MarkHayStack}, {"05", TextId::MarkSilo}}},
};

std::vector<Vec3> spotsOf(const content::MapLayout& m) {
    std::vector<Vec3> s;
    for (const auto& p : m.movablePages) {
        s.push_back(p.a);
        s.push_back(p.b);
    }
    s.push_back(m.page02);
    s.push_back(m.page05);
    return s;
}

const content::Landmark* find(const content::MapLayout& m, TextId name) {
    for (const auto& l : m.landmarks)
        if (l.name == name) return &l;
    return nullptr;
}

class Wayfinding : public ::testing::TestWithParam<MapCase> {
protected:
    content::MapLayout layout = GetParam().layout();
};

TEST_P(Wayfinding, EveryPageSpotIsBesideItsLandmarkAndNearATrail) {
    std::set<TextId> names;
    for (const auto& l : layout.landmarks) names.insert(l.name);
    EXPECT_GE(names.size(), 6u) << "landmarks a player can name";
    EXPECT_EQ(names.size(), layout.landmarks.size()) << "two landmarks of one name";

    const std::vector<Vec3> spots = spotsOf(layout);
    ASSERT_EQ(spots.size(), GetParam().spots.size());
    std::printf("%-7s page  trail (m)  landmark (m)\n", GetParam().name);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const SpotRow& row = GetParam().spots[i];
        SCOPED_TRACE(std::string("page ") + row.page);
        const Vec2 at(spots[i].x, spots[i].z);
        const float trail = content::kit::distanceToTrails(at, layout.trails);
        const content::Landmark* l = find(layout, row.landmark);
        ASSERT_NE(l, nullptr) << loc::text(row.landmark) << " is not one of the map's landmarks";
        const float off = glm::length(at - Vec2(l->position.x, l->position.z));
        std::printf("%-7s %-4s %6.1f     %6.1f  %s\n", "", row.page, trail, off, std::string(loc::text(row.landmark)).c_str());
        EXPECT_LE(trail, 8.0f) << "from the nearest trail";
        // On it or beside it: within its own spread and a couple of steps.
        EXPECT_LE(off, l->radius + 3.0f) << "from " << loc::text(row.landmark);
    }
}

TEST_P(Wayfinding, EveryTrailJoinsTheStart) {
    ASSERT_FALSE(layout.trails.empty());
    const Vec2 start(layout.playerStart.x, layout.playerStart.z);
    EXPECT_LT(content::kit::distanceToTrails(start, {layout.trails.front()}), 2.0f) << "the first trail leaves the start";
    for (std::size_t i = 1; i < layout.trails.size(); ++i) {
        SCOPED_TRACE("trail " + std::to_string(i));
        ASSERT_GE(layout.trails[i].size(), 2u);
        const std::vector<std::vector<Vec2>> before(layout.trails.begin(), layout.trails.begin() + static_cast<long>(i));
        EXPECT_LT(content::kit::distanceToTrails(layout.trails[i].front(), before), 1.5f) << "begins away from every trail before it";
    }
}

TEST_P(Wayfinding, TheTrailsAreAWornSurfaceUnderfoot) {
    vtest::GameHarness game;
    game.load(GetParam().buildIndex);
    const std::string ground = vocab::surfaceTag(GetParam().ground);
    for (std::size_t i = 0; i < layout.trails.size(); ++i) {
        SCOPED_TRACE("trail " + std::to_string(i));
        int samples = 0, worn = 0;
        const auto& t = layout.trails[i];
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            for (float s = 0; s < glm::length(t[k + 1] - t[k]); s += 1.5f) {
                const Vec2 p = t[k] + glm::normalize(t[k + 1] - t[k]) * s;
                if (std::abs(p.x) > layout.halfSize - 1 || std::abs(p.y) > layout.halfSize - 1) continue;
                engine::RaycastHit hit;
                ++samples;
                if (engine::physics::raycast({p.x, 40.0f, p.y}, {0, -1, 0}, hit, 80.0f, engine::layerBit(vocab::kGroundLayer)) &&
                    hit.object && hit.object->tag() != ground && vocab::surfaceOfTag(hit.object->tag()))
                    ++worn;
            }
        ASSERT_GT(samples, 0);
        // Where a slab meets a rise of the ground the grass may show through between its ends.
        EXPECT_GE(worn, samples * 9 / 10) << worn << " of " << samples << " points of the trail are worn ground";
    }
}

TEST_P(Wayfinding, WarmLightsStandByLandmarksAndNeverOnAPage) {
    EXPECT_GE(layout.warmLights.size(), 2u);
    for (const auto& w : layout.warmLights) {
        SCOPED_TRACE("the light at " + std::to_string(w.position.x) + ", " + std::to_string(w.position.z));
        float nearest = 1e9f;
        for (const auto& l : layout.landmarks)
            nearest = std::min(nearest, glm::length(Vec2(w.position.x, w.position.z) - Vec2(l.position.x, l.position.z)) - l.radius);
        EXPECT_LE(nearest, 2.0f) << "a light by no landmark";
        for (const Vec3& s : spotsOf(layout)) {
            const float d = glm::length(w.position - s);
            // Off the page, and the page beyond what it lights: a page lit by a lamp, and the wall round
            // it, stands out no better in the beam than the wall.
            EXPECT_GE(d, std::max(2.5f, w.range)) << "a page " << d << " from it, within its reach of " << w.range;
        }
    }
}

TEST_P(Wayfinding, TheTrailheadBoardStandsByTheStartAndNamesTheLandmarksInThePlayersLanguage) {
    const Vec2 start(layout.playerStart.x, layout.playerStart.z);
    EXPECT_LT(glm::length(Vec2(layout.boardPosition.x, layout.boardPosition.z) - start), 15.0f);
    EXPECT_LT(content::kit::distanceToTrails({layout.boardPosition.x, layout.boardPosition.z}, layout.trails), 4.0f)
        << "a player on the trail walks past it";
    // A new player's first look is straight ahead from the start, and the walk-in stops them where it
    // ends: the board stands in that first view, and its painted face (the quad's -z side) is turned to
    // where the walk-in ends, not its back.
    const Vec2 board(layout.boardPosition.x, layout.boardPosition.z), end(layout.walkInEnd.x, layout.walkInEnd.z);
    const float yaw = glm::radians(layout.playerYaw);
    const Vec2 ahead(std::sin(yaw), std::cos(yaw));
    const float firstView = glm::degrees(std::acos(glm::dot(ahead, glm::normalize(board - start))));
    EXPECT_LT(firstView, 30.0f) << "the board stands out of the first view, " << firstView << " degrees off";
    EXPECT_GT(glm::dot(board - end, ahead), 0.0f) << "the board stands behind the player where the walk-in ends";
    const float by = glm::radians(layout.boardYaw);
    const Vec2 faceLooks(-std::sin(by), -std::cos(by));
    const float offEnd = glm::degrees(std::acos(glm::dot(faceLooks, glm::normalize(end - board))));
    EXPECT_LT(offEnd, 20.0f) << "the board's face is turned " << offEnd << " degrees away from where the walk-in ends";
    engine::Font font;
    std::string error;
    ASSERT_TRUE(font.load(engine::Renderer::defaultAssetDirectory() + "/fonts/DejaVuSans.ttf", error)) << error;
    const auto english = content::paintTrailheadBoard(layout, loc::kEnglish, &font);
    EXPECT_EQ(english->rgba(), content::paintTrailheadBoard(layout, loc::kEnglish, &font)->rgba()) << "the same board twice";
    const auto bare = content::paintTrailheadBoard(layout, loc::kEnglish, nullptr);
    // Every landmark has its mark where the board paints it, and its name beside it: the painted
    // pixels round the mark differ from the board without names.
    for (const auto& l : layout.landmarks) {
        SCOPED_TRACE(std::string(loc::text(l.name)));
        const Vec2 at = content::boardPixel(layout, {l.position.x, l.position.z});
        const std::uint8_t* mark = english->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(mark[0], mark[2] + 40) << "no red mark";
        int lettered = 0;
        for (int y = static_cast<int>(at.y) - 30; y <= static_cast<int>(at.y) + 30; ++y)
            for (int x = static_cast<int>(at.x) - 140; x <= static_cast<int>(at.x) + 140; ++x) {
                if (x < 0 || y < 0 || x >= english->width || y >= english->height) continue;
                lettered += english->pixel(x, y)[0] != bare->pixel(x, y)[0] ? 1 : 0;
            }
        EXPECT_GT(lettered, 40) << "no name by its mark";
    }
    // The other languages name them in their own words.
    for (int language : {loc::kPortuguese, loc::kSpanish}) {
        SCOPED_TRACE("language " + std::to_string(language));
        EXPECT_NE(content::paintTrailheadBoard(layout, language, &font)->rgba(), english->rgba());
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, Wayfinding, ::testing::ValuesIn(kMaps), [](const auto& param) { return std::string(param.param.name); });

}  // namespace
