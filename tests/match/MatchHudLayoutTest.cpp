// Every button the match can show, on the real forest's HUD: none covers another at any window shape
// (a finger meant for one must never land on the other), and all stay inside the window, in either
// hand and with the floating stick's larger landing area. The two light switches share one place on
// purpose: they take turns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "harness/GameHarness.hpp"
#include "state/SettingsKeys.hpp"

namespace {

using engine::PixelRect;

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct HudCase {
    bool banner, leftHanded, floating;
};
class MatchHudLayout : public ::testing::TestWithParam<HudCase> {};

// With the banner up (an end screen asked for it and nothing hides it) every control stands clear of it.
TEST_P(MatchHudLayout, NoButtonCoversAnotherAtAnyWindowShape) {
    vtest::GameHarness h;
    h.engine.settings().setInt(keys::leftHanded.name, GetParam().leftHanded ? 1 : 0);
    h.engine.settings().setInt(keys::floatingStick.name, GetParam().floating ? 1 : 0);
    h.load(content::kForest);
    const bool banner = GetParam().banner;
    if (banner) h.systems.adNetwork.showBanner("1234567");
    const char* names[] = {"Joystick",        "Run Button",   "Stamina Slider",        "Pause Button",
                           "Pickup Button",   "Light Off Button", "Reload Button",     "Pickup Battery Button",
                           "Open Door Button", "Battery Counter", "Pages Counter"};
    const std::pair<int, int> shapes[] = {{640, 480}, {1024, 768}, {1280, 720}, {1688, 780}, {2400, 1080}, {3000, 600}};
    for (auto [w, ht] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(ht));
        h.platform.width = w;
        h.platform.height = ht;
        h.step();
        const PixelRect cover = banner ? h.systems.adNetwork.bannerRect() : PixelRect{};
        std::vector<PixelRect> rects;
        for (const char* name : names) {
            engine::SceneObject* o = h.engine.scenes().activeScene().find(name);
            ASSERT_NE(o, nullptr) << name;
            const PixelRect r = o->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= static_cast<float>(w) && r.y + r.height <= static_cast<float>(ht))
                << name << " leaves the window";
            EXPECT_FALSE(banner && overlap(r, cover)) << name << " is under the banner";
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlap(rects[i], rects[j])) << names[i] << " covers " << names[j];
        // The stick on the thumb's side of the window, the run button and the pause button on the other.
        const float middle = static_cast<float>(w) * 0.5f;
        auto centreX = [](const PixelRect& r) { return r.x + r.width * 0.5f; };
        const bool left = GetParam().leftHanded;
        EXPECT_EQ(centreX(rects[0]) > middle, left) << "the stick is on the wrong side";
        EXPECT_EQ(centreX(rects[1]) < middle, left) << "the run button is on the wrong side";
        EXPECT_EQ(centreX(rects[3]) < middle, left) << "the pause button is on the wrong side";
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, MatchHudLayout,
                         ::testing::Values(HudCase{false, false, false}, HudCase{true, false, false},
                                           HudCase{false, true, false}, HudCase{true, true, false},
                                           HudCase{false, false, true}, HudCase{true, false, true},
                                           HudCase{false, true, true}, HudCase{true, true, true}),
                         [](const auto& row) {
                             return std::string(row.param.banner ? "WithBanner" : "WithoutBanner") +
                                    (row.param.leftHanded ? "LeftHand" : "RightHand") +
                                    (row.param.floating ? "FloatingStick" : "FixedStick");
                         });

}  // namespace
