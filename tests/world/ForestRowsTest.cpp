// The world's rows of the forest's match: its batteries and door come from the map's layout, and its
// buttons are touch controls that gamepad mode hides.
#include <gtest/gtest.h>

#include "content/Scenes.hpp"
#include "content/forest/ForestMap.hpp"
#include "engine/ui/Image.hpp"
#include "harness/GameHarness.hpp"
#include "harness/GameStateAccess.hpp"
#include "state/Vocabulary.hpp"

namespace {

using engine::Vec3;

TEST(ForestRows, ABatteryAtEachSpotOfTheMapAndADoorInItsDoorway) {
    vtest::GameHarness h;
    h.load(content::kForest);
    // The expected places are computed here from the layout, separately from the loaded scene, so
    // the test compares the two results.
    const auto map = content::forestMap(content::makeForestLayout());
    auto* pickups = h.engine.scenes().activeScene().find("Batteries");
    ASSERT_NE(pickups, nullptr);
    const auto& batteries = pickups->transform().children();
    ASSERT_EQ(batteries.size(), map.batteries.size());
    // Batteries are matched by index, so the scene must create them in the map's order; the size
    // check above keeps both accesses in range.
    for (std::size_t i = 0; i < batteries.size(); ++i) {
        EXPECT_EQ(batteries[i]->object().layer(), vocab::kBatteryLayer);
        EXPECT_LT(glm::length(batteries[i]->position() - map.batteries[i]), 0.1f) << i;
    }
    auto* door = h.engine.scenes().activeScene().find("Door");
    ASSERT_NE(door, nullptr);
    ASSERT_EQ(map.doors.size(), 1u);
    // The hinge stands at the doorway's left post.
    const auto& place = map.doors.front();
    // The door's origin is its hinge, not its middle, so it lies half the doorway's width from the
    // doorway's centre. Only the distance is compared, not the side.
    EXPECT_NEAR(glm::length(door->transform().position() - place.position), place.size.x * 0.5f, 0.05f);
    EXPECT_EQ(door->tag(), vocab::tags::kDoor);
}

TEST(ForestRows, TheWorldButtonsHideInGamepadModeAndShowOtherwise) {
    const char* buttons[] = {"Light Off Button", "Light On Button", "Reload Button", "Pickup Battery Button",
                             "Open Door Button"};
    for (bool gamepad : {true, false}) {
        SCOPED_TRACE(gamepad ? "gamepad" : "touch");
        // A new harness for each mode, with the mode set before the load, so nothing carries over
        // from the other pass.
        vtest::GameHarness h;
        vtest::menu().MainMenu.isUsingGamepad = gamepad;
        h.load(content::kForest);
        for (const char* name : buttons) {
            SCOPED_TRACE(name);
            auto* o = h.engine.scenes().activeScene().find(name);
            ASSERT_NE(o, nullptr);
            // A button may draw with an image of its own and with images on its direct children;
            // both are gathered, deeper levels are not.
            std::vector<engine::Image*> images = o->getComponents<engine::Image>();
            for (auto* child : o->transform().children())
                for (auto* image : child->object().getComponents<engine::Image>()) images.push_back(image);
            // Without this, a button with no images would pass the loop below unchecked.
            ASSERT_FALSE(images.empty());
            for (auto* image : images) EXPECT_EQ(image->enabled(), !gamepad);
        }
    }
}

}  // namespace
