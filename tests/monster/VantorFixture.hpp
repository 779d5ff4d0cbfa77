#pragma once
// A bare test ground for the Vantor: flat ground, a player reduced to what the Vantor reads (a body,
// a camera at eye height, the collider tagged "Player"), the Vantor itself with its fear effects,
// and optional re-teleport volumes. The player stands at the origin facing +z, exactly at height 0.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "content/prefabs/Vantor.hpp"
#include "harness/GameHarness.hpp"
#include "monster/VantorAI.hpp"

namespace vtest {

class VantorTest : public ::testing::Test {
protected:
    VantorTest();
    void SetUp() override;

    /// Puts the Vantor at (x, 0, z) and steps until its facing, its ray's aim and its visibility have
    /// caught up (the ray is aimed before the Vantor turns, so a turn spoils one frame's aim).
    void placeVantor(float x, float z, int settleFrames = 3);
    /// Queues draws for the next teleports (u, w, r in turn); without any, teleports draw at random.
    void queueDraws(std::vector<float> draws);
    /// A solid upright cylinder at (x, z), as a tree trunk stands.
    engine::SceneObject& post(float x, float z);
    /// The meter's one-frame step from `start`, with the timer kept from firing.
    float fearStep(float start);

    engine::Vec3 vantorPosition() const { return vantor.root->transform().position(); }
    game::VantorAI& ai() const { return *vantor.ai; }

    std::vector<content::NoGoVolume> volumes;
    content::PlayerRig player;
    content::VantorRig vantor;
    std::deque<float> draws;
    GameHarness h;
};

}  // namespace vtest
