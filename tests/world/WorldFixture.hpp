#pragma once
// A flat test ground with the player, the flashlight with one battery, one door, and the weather,
// ambience, frame counter and culling of a match. Tests move the battery and the door into the
// crosshair at the distances they need.
#include <gtest/gtest.h>

#include "content/prefabs/Batteries.hpp"
#include "content/prefabs/Door.hpp"
#include "content/prefabs/World.hpp"
#include "harness/GameHarness.hpp"

namespace vtest {

class WorldTest : public ::testing::Test {
protected:
    WorldTest();
    void SetUp() override;

    /// Puts the battery's near face `distance` ahead of the eye, in the crosshair, and steps a frame.
    void placeBattery(float distance);
    /// Puts the door's near face `distance` ahead of the eye, in the crosshair, and steps a frame.
    void placeDoor(float distance);
    /// A pad button pressed for one frame and let go in the next.
    void tapPad(engine::PadButton b);
    engine::Vec3 eye() const;

    content::PlayerRig rig;
    content::FlashlightParts flashlight;
    content::DoorParts doors;
    content::WorldParts world;
    content::CullingParts culling;
    engine::SceneObject* door = nullptr;
    bool doorStartsOpen = false;
    GameHarness h;
};

}  // namespace vtest
