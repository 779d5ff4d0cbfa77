// The desert and the farm, built as a player gets them: what the walker can reach from the start,
// what stands where pages and batteries lie, where the monster may land, the ground under it, the
// footstep surfaces underfoot, the doorways and their doors, and the windmill's wheel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "content/desert/DesertMap.hpp"
#include "content/farm/FarmMap.hpp"
#include "content/prefabs/Door.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/Animator.hpp"
#include "engine/physics/Physics.hpp"
#include "harness/GameHarness.hpp"
#include "player/CharacterCamera.hpp"
#include "harness/GameStateAccess.hpp"
#include "world/DoorState.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using vocab::Surface;

struct MapCase {
    const char* name;
    int buildIndex;
    std::function<content::MapLayout()> layout;
    float halfSize;
    std::set<std::string> surfaces;  ///< every footstep surface the map is meant to have underfoot
    float groundTolerance;           ///< how far from height 0 the ground may be where the monster lands
};

// Named, not dumped as bytes, in the test runner's lines.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

const MapCase kMaps[] = {
    {"desert", content::kDesert, [] {
         static const content::DesertLayout desert = content::makeDesertLayout();  // the map points into it
         return content::desertMap(desert);
     }, 80.0f,
     {"Sand", "Dirt", "Stone", "Wood"}, 0.45f},
    {"farm", content::kFarming, [] {
         static const content::FarmLayout farm = content::makeFarmLayout();
         return content::farmMap(farm);
     }, 80.0f,
     {"Grass", "Dirt", "Stone", "Wood"}, 0.45f},
};

// What stops a body: everything but the walked-on ground, the player itself and what is picked up
// (pages, batteries and doors, which open).
constexpr engine::LayerMask kBodyMask = engine::kAllLayers & ~engine::layerBit(vocab::kGroundLayer) &
                                        ~engine::layerBit(vocab::kPlayerLayer) & ~engine::layerBit(vocab::kUsableLayer);
// What a body cannot stand in: not the player, nor the pages, batteries and doors a player takes or swings.
constexpr engine::LayerMask kSolidMask = engine::kDefaultRaycastLayers & ~engine::layerBit(vocab::kPlayerLayer) &
                                         ~engine::layerBit(vocab::kUsableLayer) & ~engine::layerBit(vocab::kPagesLayer) &
                                         ~engine::layerBit(vocab::kBatteryLayer);

/// The walkable ground on a grid: the top of what is walked on under each cell, where a body of the
/// player's girth stands free, joined to its neighbours where the step between them is one a walker takes.
class WalkGrid {
public:
    static constexpr float kStep = 0.4f;

    explicit WalkGrid(float halfSize) : half_(halfSize - 1.0f), n_(static_cast<int>(2 * half_ / kStep) + 1) {
        top_.assign(static_cast<std::size_t>(n_) * static_cast<std::size_t>(n_), kBlocked);
        for (int iz = 0; iz < n_; ++iz)
            for (int ix = 0; ix < n_; ++ix) {
                const Vec2 p = at(ix, iz);
                engine::RaycastHit hit;
                if (!engine::physics::raycast({p.x, 40.0f, p.y}, {0, -1, 0}, hit, 80.0f, engine::layerBit(vocab::kGroundLayer)))
                    continue;
                const float y = hit.point.y;
                if (engine::physics::checkSphere({p.x, y + 0.6f, p.y}, 0.3f, kBodyMask)) continue;
                if (engine::physics::checkSphere({p.x, y + 1.4f, p.y}, 0.3f, kBodyMask)) continue;
                top_[index(ix, iz)] = y;
            }
    }

    /// Every cell reached on foot from the cell of `from`.
    std::vector<char> reachFrom(Vec3 from) const {
        std::vector<char> seen(top_.size(), 0);
        std::deque<std::pair<int, int>> open;
        const auto [sx, sz] = cellOf(from);
        if (top_[index(sx, sz)] == kBlocked) return seen;
        seen[index(sx, sz)] = 1;
        open.emplace_back(sx, sz);
        while (!open.empty()) {
            auto [x, z] = open.front();
            open.pop_front();
            const float y = top_[index(x, z)];
            for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= n_ || nz >= n_) continue;
                const float ny = top_[index(nx, nz)];
                if (ny == kBlocked || seen[index(nx, nz)] || std::abs(ny - y) > 0.35f) continue;
                seen[index(nx, nz)] = 1;
                open.emplace_back(nx, nz);
            }
        }
        return seen;
    }
    /// True if some reached cell lies within `reach` of `p` (horizontally) and at most 1.8 below it: a
    /// page pinned at chest height to a wall is taken by a standing player, one on a roof is not.
    bool reached(const std::vector<char>& seen, Vec3 p, float reach) const {
        const auto [cx, cz] = cellOf(p);
        const int r = static_cast<int>(std::ceil(reach / kStep));
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                const int x = cx + dx, z = cz + dz;
                if (x < 0 || z < 0 || x >= n_ || z >= n_ || !seen[index(x, z)]) continue;
                if (glm::length(at(x, z) - Vec2(p.x, p.z)) <= reach && p.y - top_[index(x, z)] < 1.8f) return true;
            }
        return false;
    }
    bool walkable(Vec3 p) const {
        const auto [x, z] = cellOf(p);
        return top_[index(x, z)] != kBlocked;
    }
    int size() const { return n_; }
    Vec2 at(int ix, int iz) const { return {-half_ + static_cast<float>(ix) * kStep, -half_ + static_cast<float>(iz) * kStep}; }
    float top(int ix, int iz) const { return top_[index(ix, iz)]; }
    std::size_t index(int ix, int iz) const { return static_cast<std::size_t>(iz) * static_cast<std::size_t>(n_) + static_cast<std::size_t>(ix); }

private:
    static constexpr float kBlocked = -1000.0f;
    std::pair<int, int> cellOf(Vec3 p) const {
        auto clampCell = [this](float v) {
            return std::clamp(static_cast<int>(std::lround((v + half_) / kStep)), 0, n_ - 1);
        };
        return {clampCell(p.x), clampCell(p.z)};
    }
    float half_;
    int n_;
    std::vector<float> top_;
};

class OpenMap : public ::testing::TestWithParam<MapCase> {
protected:
    void SetUp() override {
        layout = GetParam().layout();
        game.load(GetParam().buildIndex);
        grid = std::make_unique<WalkGrid>(GetParam().halfSize);
        reached = grid->reachFrom(layout.playerStart);
    }
    bool covered(Vec3 p) const {
        return std::any_of(layout.noMonsterVolumes.begin(), layout.noMonsterVolumes.end(),
                           [p](const content::MapVolume& v) { return content::kit::inside(v, p); });
    }
    struct Spot {
        std::string what;
        Vec3 p;
        float yaw = 0;  ///< a page's: its forward points into what it is pinned to
    };
    std::vector<Spot> spots() const {
        std::vector<Spot> s;
        const char* names[] = {"page 01", "page 03", "page 04", "page 06"};
        for (std::size_t i = 0; i < layout.movablePages.size(); ++i) {
            s.push_back({std::string(names[i]) + " first spot", layout.movablePages[i].a, layout.movablePages[i].yawA});
            s.push_back({std::string(names[i]) + " second spot", layout.movablePages[i].b, layout.movablePages[i].yawB});
        }
        s.push_back({"page 02", layout.page02, layout.page02Yaw});
        s.push_back({"page 05", layout.page05, layout.page05Yaw});
        for (std::size_t i = 0; i < layout.batteries.size(); ++i) s.push_back({"battery " + std::to_string(i), layout.batteries[i]});
        return s;
    }

    vtest::GameHarness game;
    content::MapLayout layout;
    std::unique_ptr<WalkGrid> grid;
    std::vector<char> reached;
};

TEST_P(OpenMap, EveryPageSpotAndBatteryIsReachedOnFootAndFreeOfColliders) {
    for (const auto& [what, p, yaw] : spots()) {
        SCOPED_TRACE(what);
        // Within the crosshair's reach of a place the walker gets to.
        EXPECT_TRUE(grid->reached(reached, p, 1.2f)) << p.x << ", " << p.y << ", " << p.z;
        // Nothing in front of it: a page pinned to a face touches that face, never what stands before it.
        const Vec3 front = p - engine::angleAxis(yaw, {0, 1, 0}) * Vec3(0, 0, 0.2f);
        EXPECT_FALSE(engine::physics::checkSphere(front + Vec3(0, 0.3f, 0), 0.15f, kSolidMask)) << p.x << ", " << p.y << ", " << p.z;
    }
    // A match crosses the map: the spots are spread over most of it, not bunched by the start.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& [what, p, yaw] : spots()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    EXPECT_GT(maxX - minX, GetParam().halfSize);
    EXPECT_GT(maxZ - minZ, GetParam().halfSize);
    for (const auto& p : layout.movablePages) EXPECT_GT(glm::length(p.a - p.b), 10.0f);
}

TEST_P(OpenMap, TheWalkInHasClearGroundAheadAndTheEdgeKeepsThePlayerIn) {
    const Vec3 ahead = engine::angleAxis(layout.playerYaw, {0, 1, 0}) * Vec3(0, 0, 1);
    for (float d = 0.0f; d <= 10.5f; d += 0.25f) {
        const Vec3 p = layout.playerStart + ahead * d;
        EXPECT_TRUE(grid->walkable(p)) << "blocked " << d << " units ahead";
        EXPECT_TRUE(grid->reached(reached, p, 0.3f)) << d;
    }
    // The walls stand all round: nothing past them is reached.
    const float edge = GetParam().halfSize - 1.2f;
    for (int iz = 0; iz < grid->size(); ++iz)
        for (int ix = 0; ix < grid->size(); ++ix) {
            const Vec2 p = grid->at(ix, iz);
            if (reached[grid->index(ix, iz)]) {
                ASSERT_LT(std::max(std::abs(p.x), std::abs(p.y)), edge) << p.x << ", " << p.y;
            }
        }
    for (const Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::physics::raycast(Vec3(0, 1, 0) + dir * (GetParam().halfSize - 3), dir, hit, 5.0f, engine::kAllLayers));
    }
}

TEST_P(OpenMap, WhereverTheMonsterLandsTheGroundIsLevelAndFreeOrAVolumeSendsItOn) {
    // Every point of the map, a unit apart, and then landings drawn the monster's way from where the
    // player walks, which reach past the edge.
    auto check = [&](Vec3 landing) {
        if (covered(landing + Vec3(0, 1.0f, 0))) return true;
        const bool inMap = std::max(std::abs(landing.x), std::abs(landing.z)) < GetParam().halfSize - 0.5f;
        const float h = layout.groundHeight(landing.x, landing.z);
        const bool free = !engine::physics::checkSphere(landing + Vec3(0, 0.9f, 0), 0.35f, kSolidMask) &&
                          !engine::physics::checkSphere(landing + Vec3(0, 1.6f, 0), 0.35f, kSolidMask);
        return inMap && std::abs(h) <= GetParam().groundTolerance && free;
    };
    int bad = 0;
    const float half = GetParam().halfSize;
    for (float z = -half; z <= half; z += 1.0f)
        for (float x = -half; x <= half; x += 1.0f)
            if (!check({x, 0, z}) && ++bad < 8) ADD_FAILURE() << "lands badly at " << x << ", " << z;
    engine::Random rng(77);
    std::vector<Vec3> from;
    for (int iz = 0; iz < grid->size(); iz += 9)
        for (int ix = 0; ix < grid->size(); ix += 9)
            if (reached[grid->index(ix, iz)]) from.emplace_back(grid->at(ix, iz).x, 0, grid->at(ix, iz).y);
    ASSERT_GT(from.size(), 100u);
    for (int i = 0; i < 20000; ++i) {
        const Vec3 p = from[static_cast<std::size_t>(i) % from.size()];
        const float u = rng.unit();
        const float w = rng.unit();
        const Vec3 d = glm::normalize(Vec3(u - 0.5f, 0, w - 0.5f));
        const float r = rng.uniform(6.0f, 28.0f);
        const Vec3 landing(p.x + r * d.x, 0, p.z + r * d.z);
        if (!check(landing) && ++bad < 8) ADD_FAILURE() << "a teleport lands badly at " << landing.x << ", " << landing.z;
    }
    EXPECT_EQ(bad, 0);
}

TEST_P(OpenMap, EveryFootstepSurfaceUnderfootIsTagged) {
    std::set<std::string> seen;
    int untagged = 0;
    for (int iz = 0; iz < grid->size(); iz += 2)
        for (int ix = 0; ix < grid->size(); ix += 2) {
            if (!reached[grid->index(ix, iz)]) continue;
            const Vec2 p = grid->at(ix, iz);
            engine::RaycastHit hit;
            // From the probe's height above the walked-on top, within its one unit.
            ASSERT_TRUE(engine::physics::raycast({p.x, grid->top(ix, iz) + 0.6f, p.y}, {0, -1, 0}, hit, 1.0f));
            if (vocab::surfaceOfTag(hit.tag())) seen.insert(hit.tag());
            else if (++untagged < 5) ADD_FAILURE() << "untagged ground at " << p.x << ", " << p.y << ": " << hit.object->name();
        }
    EXPECT_EQ(seen, GetParam().surfaces);
}

TEST_P(OpenMap, EveryDoorHangsInAGapOfItsWall) {
    ASSERT_FALSE(layout.doors.empty());
    for (const auto& door : layout.doors) {
        const engine::Quat r = engine::angleAxis(door.yaw, {0, 1, 0});
        const Vec3 across = r * Vec3(1, 0, 0), through = r * Vec3(0, 0, 1), mid = door.position + Vec3(0, 1.0f, 0);
        engine::RaycastHit hit;
        // Open through the middle, walled on both sides, roofed by the lintel.
        EXPECT_FALSE(engine::physics::raycast(mid - through, through, hit, 2.0f, kBodyMask)) << door.position.x << ", " << door.position.z;
        for (float side : {-1.0f, 1.0f})
            EXPECT_TRUE(engine::physics::raycast(mid + across * (side * 0.9f) - through, through, hit, 2.0f, kBodyMask));
        EXPECT_TRUE(engine::physics::raycast(mid + Vec3(0, 1.3f, 0) - through, through, hit, 2.0f, kBodyMask));
        EXPECT_TRUE(grid->reached(reached, door.position, 0.5f));
    }
}

TEST_P(OpenMap, EveryDoorOpensAndClosesFromTheCrosshairAndTheButton) {
    ASSERT_TRUE(game.stepUntil([] { return vtest::match().CharacterMovement.canMove; }, 20.0));  // the walk-in
    engine::Scene& scene = game.engine.scenes().activeScene();
    engine::SceneObject* body = scene.find("Player");
    ASSERT_NE(body, nullptr);
    auto* look = body->getComponent<game::CharacterCamera>();
    ASSERT_NE(look, nullptr);
    std::vector<engine::SceneObject*> doors;
    for (const auto& o : scene.objects())
        if (o->getComponent<game::DoorState>()) doors.push_back(o.get());
    ASSERT_FALSE(layout.doors.empty());
    ASSERT_EQ(doors.size(), layout.doors.size());

    // Turns body and head, as a finger on the look side would, so the crosshair falls on `target`.
    auto aimAt = [&](Vec3 target) {
        const Vec3 to = target - look->characterCamera->position();
        body->transform().setRotation(engine::angleAxis(std::atan2(to.x, to.z) * engine::kRadToDeg, {0, 1, 0}));
        look->rotationY = std::atan2(-to.y, std::hypot(to.x, to.z)) * engine::kRadToDeg;
        look->characterCamera->setLocalRotation(engine::angleAxis(look->rotationY, {1, 0, 0}));
        game.step(3);
    };
    // The leaf's middle at handle height, wherever it has swung to.
    auto leafMiddle = [](const engine::SceneObject& door, const content::DoorOptions& hung) {
        return door.transform().position() + door.transform().rotation() * Vec3(hung.width * 0.5f, 1.0f, 0);
    };
    auto swungBy = [](const engine::SceneObject& door, const content::DoorOptions& hung) {
        const Vec3 closed = engine::angleAxis(hung.yaw, {0, 1, 0}) * Vec3(1, 0, 0);
        const Vec3 now = door.transform().rotation() * Vec3(1, 0, 0);
        return std::acos(std::clamp(glm::dot(closed, now), -1.0f, 1.0f)) * engine::kRadToDeg;
    };
    for (const content::DoorPlace& place : layout.doors) {
        SCOPED_TRACE(std::to_string(place.position.x) + ", " + std::to_string(place.position.z));
        const content::DoorOptions hung = content::doorAt(place);
        const auto found = std::find_if(doors.begin(), doors.end(), [&](engine::SceneObject* d) {
            return glm::length(d->transform().position() - hung.hinge) < 0.05f;
        });
        ASSERT_NE(found, doors.end()) << "no door hangs in this doorway";
        engine::SceneObject& door = **found;
        auto& state = *door.getComponent<game::DoorState>();
        ASSERT_FALSE(state.doorIsOpen);

        // Stand on the side the leaf does not swing to, a step and a bit from the doorway.
        const engine::Quat r = engine::angleAxis(place.yaw, {0, 1, 0});
        const Vec3 through = r * Vec3(0, 0, 1);
        const Vec3 swingsTo = engine::angleAxis(hung.yaw + hung.openAngle, {0, 1, 0}) * Vec3(1, 0, 0);
        const float away = glm::dot(swingsTo, through) > 0 ? -1.0f : 1.0f;
        body->transform().setPosition(place.position + through * (away * 1.2f) + Vec3(0, 0.05f, 0));
        game.step();
        const Vec3 doorwayMid = place.position + Vec3(0, 1.0f, 0);
        engine::RaycastHit hit;
        auto doorwayBlocked = [&] {
            return engine::physics::raycast(doorwayMid + through * (away * 0.8f), -through * away, hit, 1.6f,
                                            engine::layerBit(vocab::kUsableLayer));
        };
        EXPECT_TRUE(doorwayBlocked());

        aimAt(leafMiddle(door, hung));
        ASSERT_TRUE(game.tap("Open Door Button")) << "no button for the closed door";
        game.stepSeconds(1.3);
        EXPECT_TRUE(state.doorIsOpen);
        EXPECT_TRUE(door.getComponent<engine::Animator>()->getBool("isOpen"));
        EXPECT_NEAR(swungBy(door, hung), std::abs(hung.openAngle), 1.0f);
        EXPECT_FALSE(doorwayBlocked()) << "the open leaf still fills the doorway";

        aimAt(leafMiddle(door, hung));
        ASSERT_TRUE(game.tap("Open Door Button")) << "no button for the open door";
        game.stepSeconds(1.3);
        EXPECT_FALSE(state.doorIsOpen);
        EXPECT_NEAR(swungBy(door, hung), 0.0f, 1.0f);
        EXPECT_TRUE(doorwayBlocked());
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, OpenMap, ::testing::ValuesIn(kMaps), [](const auto& param) { return std::string(param.param.name); });

TEST(Farm, TheWindmillsWheelTurnsAboutItsHub) {
    vtest::GameHarness game;
    game.load(content::kFarming);
    engine::SceneObject* vane = game.engine.scenes().activeScene().find("Mill01Vent");
    ASSERT_NE(vane, nullptr);
    const Vec3 hub = vane->transform().position();
    const Vec3 up0 = vane->transform().rotation() * Vec3(0, 1, 0);
    const Vec3 axis0 = vane->transform().rotation() * Vec3(0, 0, 1);
    game.stepSeconds(0.5);
    const Vec3 up1 = vane->transform().rotation() * Vec3(0, 1, 0);
    const float turned = std::acos(std::clamp(glm::dot(up0, up1), -1.0f, 1.0f)) * engine::kRadToDeg;
    EXPECT_NEAR(turned, 20.0f, 2.0f);  // 40 degrees a second
    EXPECT_NEAR(glm::dot(axis0, vane->transform().rotation() * Vec3(0, 0, 1)), 1.0f, 1e-4f);
    EXPECT_EQ(vane->transform().position(), hub);
}

TEST(OpenMaps, EveryBuildGrowsTheseSameMaps) {
    // Pinned: a phone, a browser and a desktop grow the same desert and farm from their seeds; the
    // browser's tests compare against these values. If a change to a map is meant, walk it, then pin anew.
    using content::kit::fingerprint;
    EXPECT_EQ(fingerprint(content::makeDesertLayout().pieces), 0xc253e258ed292c16ull);
    EXPECT_EQ(fingerprint(content::makeFarmLayout().pieces), 0xff41785de0429f6bull);
}

TEST(OpenMaps, TheSameSeedGrowsTheSameMapAndAnotherSeedAnother) {
    using content::kit::fingerprint;
    EXPECT_EQ(fingerprint(content::makeDesertLayout().pieces), fingerprint(content::makeDesertLayout().pieces));
    EXPECT_NE(fingerprint(content::makeDesertLayout().pieces), fingerprint(content::makeDesertLayout(7).pieces));
    EXPECT_EQ(fingerprint(content::makeFarmLayout().pieces), fingerprint(content::makeFarmLayout().pieces));
    EXPECT_NE(fingerprint(content::makeFarmLayout().pieces), fingerprint(content::makeFarmLayout(7).pieces));
}

}  // namespace
