// The match's on-screen controls stay apart and on screen at any window shape: a desktop window may be
// narrow or upright, a phone wide.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "player/PlayerFixture.hpp"

namespace {

using engine::PixelRect;

bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct HudLayout : vtest::PlayerTest {};

TEST_F(HudLayout, ControlsNeverOverlapAndStayInsideTheWindow) {
    auto& hud = world.rig.hud;
    auto screenRect = [](engine::SceneObject& o) { return o.getComponent<engine::RectTransform>()->screenRect(); };
    const std::pair<const char*, engine::SceneObject*> controls[] = {
        {"joystick", &hud.joystick->object()},
        {"run button", &hud.runButton->object()},
        {"stamina bar", &hud.staminaSlider->object()},
        {"pause button", world.rig.pause.pauseButton},
    };
    const std::pair<int, int> shapes[] = {{360, 640}, {390, 844}, {640, 480}, {1024, 768}, {800, 800},
                                          {1280, 720}, {1688, 780}, {2400, 1080}, {3000, 600}};
    for (auto [w, ht] : shapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(ht));
        h.platform.width = w;
        h.platform.height = ht;
        std::vector<PixelRect> rects;
        for (auto [name, o] : controls) {
            PixelRect r = screenRect(*o);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= ht) << name << " leaves the window";
            EXPECT_GT(r.width, 0) << name;
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(overlap(rects[i], rects[j])) << controls[i].first << " covers " << controls[j].first;
    }
}

// Where the window is at least as wide as 4:3, the controls keep the size they have always had.
TEST_F(HudLayout, WideWindowsKeepTheControlsAtTheirHeightScale) {
    for (int w : {1440, 1920, 2400}) {
        h.platform.width = w;
        h.platform.height = 1080;
        EXPECT_FLOAT_EQ(world.rig.hud.joystick->screenRect().width, 320.0f) << w << "x1080";
    }
}

}  // namespace
