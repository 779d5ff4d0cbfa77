// Every button the match can show, on the real forest's HUD: none covers another at any window shape
// (a finger meant for one must never land on the other), and all stay inside the window. The two
// light switches share one place on purpose: they take turns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.hpp"
#include "engine/ui/RectTransform.hpp"
#include "harness/GameHarness.hpp"

namespace {

using engine::PixelRect;

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class MatchHudLayout : public ::testing::TestWithParam<bool> {};

// With the banner up (an end screen asked for it and nothing hides it) every control stands clear of it.
TEST_P(MatchHudLayout, NoButtonCoversAnotherAtAnyWindowShape) {
    vtest::GameHarness h;
    h.load(content::kForest);
    const bool banner = GetParam();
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
    }
}

INSTANTIATE_TEST_SUITE_P(Banner, MatchHudLayout, ::testing::Values(false, true),
                         [](const auto& row) { return std::string(row.param ? "WithBanner" : "WithoutBanner"); });

}  // namespace
