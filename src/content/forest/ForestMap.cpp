#include "content/forest/ForestMap.hpp"

#include <array>

#include "content/forest/ForestPages.hpp"
#include "content/forest/ForestVolumes.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;

MapLayout forestMap(const ForestLayout& forest) {
    MapLayout m;
    const ForestLayout* f = &forest;
    auto ground = [f](float x, float z) { return Vec3(x, f->groundHeight(x, z), z); };
    // In the cabin's own frame: x across, z from the door (-z) to the back wall.
    const auto& c = forest.cabin;
    auto inCabin = [&c](Vec3 local) { return c.position + engine::angleAxis(c.yaw, {0, 1, 0}) * local; };

    // Just above the ground, so the body settles on its first frame instead of starting inside it.
    m.playerStart = forest.playerStart + Vec3(0, 0.05f, 0);
    m.playerYaw = forest.playerYaw;
    m.intro = true;
    // The walk-in carries the player some ten units up the main path.
    m.walkInEnd = ground(forest.playerStart.x, forest.playerStart.z + 10.5f);

    // Pages pinned to trees, walls and fences at chest height, two spots for 01, 03, 04 and 06.
    const ForestPages pages = makeForestPages(forest);
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& spots = pages.spots[std::array<std::size_t, 4>{0, 2, 3, 5}[k]];
        m.movablePages[k] = {spots[0].position, spots[1].position, spots[0].yaw, spots[1].yaw};
    }
    m.page02 = pages.spots[1][0].position;  // inside the cabin
    m.page02Yaw = pages.spots[1][0].yaw;
    m.page05 = pages.spots[4][0].position;  // deep in the north-eastern grove
    m.page05Yaw = pages.spots[4][0].yaw;

    // Spare batteries where a careful player looks: on the cabin's table and floor, beside the ends of
    // paths, by rocks and at the fence.
    m.batteries.push_back(inCabin({1.2f, 0.23f + 0.79f, 1.1f}));  // on the table, by the lamp
    m.batteries.push_back(inCabin({-1.3f, 0.23f, 2.3f}));         // on the floor at the foot of the bed
    auto onGround = [&ground](Vec2 at) { return ground(at.x, at.y); };
    for (std::size_t i = 0; i < forest.paths.size() && i < 5; ++i) {
        const auto& seg = forest.paths[i];
        Vec2 side = glm::normalize(Vec2(seg.to.y - seg.from.y, seg.from.x - seg.to.x));
        m.batteries.push_back(onGround(seg.to + side * (seg.width * 0.5f + 0.4f)));
    }
    for (std::size_t i = 0; i < forest.rocks.size() && i < 4; ++i) {
        const auto& r = forest.rocks[i * (forest.rocks.size() / 4)];
        m.batteries.push_back(onGround(Vec2(r.position.x, r.position.z) + Vec2(r.size.x * 0.5f + 0.35f, 0.2f)));
    }
    if (!forest.fence.empty()) m.batteries.push_back(onGround(forest.fence.front().from + Vec2(0.5f, 0.5f)));

    // The cabin's doorway, in the front wall's gap.
    m.doors.push_back({inCabin({0, 0.23f, -c.depth * 0.5f}), c.yaw, {1.2f, 2.2f, 0.08f}});

    // Never inside the cabin (a chase through one door is no chase), nor where the player starts.
    m.noMonsterVolumes.push_back({inCabin({0, 1.5f, 0}), {c.width, 3.0f, c.depth}, c.yaw});
    m.noMonsterVolumes.push_back({forest.playerStart + Vec3(0, 1.5f, 6), {10, 3, 16}, 0});
    // Nor in any trunk, rock, log or fence, a grove too dense to stand in, beyond the edge, or on
    // ground too far from the height every teleport lands at.
    for (const NoGoVolume& v : forestNoGoVolumes(forest)) m.noMonsterVolumes.push_back({v.center, v.size, v.yaw});
    const VantorOptions vantor = forestVantor(forest);
    m.monsterStart = vantor.position;
    m.monsterYaw = vantor.yaw;

    // Its landmarks, the trails to them, their warm lights and the trailhead board.
    m.landmarks = forest.landmarks.named;
    m.trails = forest.trails;
    m.warmLights = forest.landmarks.lights;
    m.halfSize = forest.halfSize;
    m.boardPosition = forest.landmarks.board;
    m.boardYaw = forest.landmarks.boardYaw;
    m.noMonsterVolumes.insert(m.noMonsterVolumes.end(), forest.landmarks.pieces.keepOut.begin(),
                              forest.landmarks.pieces.keepOut.end());

    m.weather.mayRain = true;
    m.weather.dryAmbience = "nightAmbience";
    m.weather.randomAmbience = true;
    m.culledByDistance = {"Trunk", "Crown", "Branches", "Rock", "Log Mesh", "Rail", "Post", "Truck", "Truck Wheel",
                          "Standing Stone", "Embers", "Outcrop", "Lookout Brace", "Lookout Ladder", "Root Plate", "Giant Trunk",
                          "Giant Branch", "Bridge Deck", "Bridge Beam", "Bridge Post", "Bridge Rail", "Bridge Sign", "Well",
                          "Well Post", "Well Roof", "Board Frame"};
    m.groundHeight = [f](float x, float z) { return f->groundHeight(x, z); };
    return m;
}

}  // namespace content
