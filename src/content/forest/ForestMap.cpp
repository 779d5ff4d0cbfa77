#include "content/forest/ForestMap.hpp"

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

    // Each movable page has a near and a far spot, so two matches seldom send the player the same way.
    m.movablePages = {{
        {inCabin({1.4f, 0.23f + 0.8f, 1.2f}), inCabin({0, 0.23f, -c.depth * 0.5f - 1.6f})},  // 01: the cabin table, its porch
        {ground(-52, -8), ground(-60, 2)},                                                  // 03: the creek bed
        {ground(-30, 46), ground(-14, 52)},                                                 // 04: the muddy clearing, the north path
        {ground(6, 0), ground(4, 18)},                                                      // 06: the grove at the fork
    }};
    m.page02 = ground(40, -40);   // the rocky outcrop
    m.page05 = ground(-40, -73);  // the old fence on the southern edge

    m.batteries = {ground(-6, -36), ground(-4, -18), ground(26, 12), ground(-36, -22), ground(-44, 4)};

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

    m.weather.mayRain = true;
    m.weather.dryAmbience = "nightAmbience";
    m.weather.randomAmbience = true;
    m.groundHeight = [f](float x, float z) { return f->groundHeight(x, z); };
    return m;
}

}  // namespace content
