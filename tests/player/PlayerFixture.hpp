#pragma once
// A small test ground for the player: flat grass, a stone slab, a plain untagged slab, a tall ledge
// and a usable box, with the player rig and its interface.
#include <gtest/gtest.h>

#include "content/prefabs/Player.hpp"
#include "harness/GameHarness.hpp"

namespace vtest {

struct PlayerWorld {
    content::PlayerRig rig;
    engine::SceneObject* usable = nullptr;  ///< a box on the usable layer, moved by tests
};

/// Ground regions of the test world (x ranges, all at z -50..50): grass everywhere, stone slab on
/// 10 < x < 20 (top at 0.02), untagged slab on 20 < x < 30, ledge 5 high on -40 < x < -30.
void buildPlayerWorld(engine::Scene& s, PlayerWorld& world, content::PlayerOptions options);

class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(bool intro = false, engine::Vec3 start = {0, 0.02f, 0});
    void SetUp() override;

    /// Hands control over as the intro would.
    void giveControl();
    /// A finger on the joystick, held at `value` (each axis -1..1) of its radius from the centre.
    void holdJoystick(engine::Vec2 value, long long finger = 1);
    void releaseJoystick(long long finger = 1);
    engine::Vec3 position() const { return world.rig.body->transform().position(); }
    float yawDegrees() const;

    PlayerWorld world;
    content::PlayerOptions options;
    GameHarness h;
};

}  // namespace vtest
