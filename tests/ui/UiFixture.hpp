#pragma once
// A headless engine with Input and Ui added, and one scene whose builder each test sets.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/Ui.hpp"
#include "harness/EngineHarness.hpp"

namespace vtest {

class UiFixture : public ::testing::Test {
protected:
    // 1920x1080 matches the reference resolution: one canvas unit is one pixel.
    UiFixture() {
        h.engine.addSubsystem(input);
        h.engine.provide<engine::Input>(input);
        h.engine.addSubsystem(ui);
        h.engine.provide<engine::Ui>(ui);
    }

    /// Builds the scene with `fn` and makes it live.
    void load(std::function<void(engine::Scene&)> fn) {
        build = std::move(fn);
        h.load(0);
    }
    engine::Scene& scene() { return h.engine.scenes().activeScene(); }

    static engine::SceneObject& makeCanvas(engine::Scene& s, int sortOrder = 0, const char* name = "Canvas") {
        auto& o = s.createObject(name);
        o.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return o;
    }
    /// An object whose rectangle is `size` centred on `center` (pixels from the canvas's bottom-left).
    static engine::SceneObject& makeRect(engine::Scene& s, engine::SceneObject& parent, const char* name,
                                         engine::Vec2 center, engine::Vec2 size) {
        auto& o = s.createObject(name, &parent);
        o.addComponent<engine::RectTransform>().place(engine::Vec2(0), center, size);
        return o;
    }
    /// A button with its image, counting its events.
    struct Counted {
        engine::Button* button = nullptr;
        engine::Image* image = nullptr;
        int downs = 0, ups = 0, clicks = 0;
    };
    static void makeButton(engine::Scene& s, engine::SceneObject& parent, const char* name, engine::Vec2 center,
                           engine::Vec2 size, Counted& c) {
        auto& o = makeRect(s, parent, name, center, size);
        c.image = &o.addComponent<engine::Image>();
        c.button = &o.addComponent<engine::Button>();
        c.button->onPointerDown.push_back([&c] { ++c.downs; });
        c.button->onPointerUp.push_back([&c] { ++c.ups; });
        c.button->onClick.push_back([&c] { ++c.clicks; });
    }
    void tap(long long finger, engine::Vec2 p) {
        h.touchDown(finger, p.x, p.y);
        h.step();
        h.touchUp(finger, p.x, p.y);
        h.step();
    }

    engine::Input input;
    engine::Ui ui;
    std::function<void(engine::Scene&)> build;
    EngineHarness h{engine::SceneTable{{0, "Ui", [this](engine::Scene& s) { build(s); }}}, 1920, 1080};
};

inline void expectRect(const engine::PixelRect& r, float x, float y, float w, float hgt, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.width, w, eps);
    EXPECT_NEAR(r.height, hgt, eps);
}

}  // namespace vtest
