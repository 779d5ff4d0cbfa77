// Per-frame cost of the interface: a match HUD plus a busy menu (a few hundred widgets), with three
// fingers down on it, routed and drawn every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Joystick.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Ui.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Adds a child of `parent` with its RectTransform already placed, and returns it so the caller can
// chain the widget component on.
SceneObject& rect(Scene& s, SceneObject& parent, Vec2 center, Vec2 size) {
    auto& o = s.createObject("w", &parent);
    o.addComponent<RectTransform>().place(Vec2(0), center, size);
    return o;
}

// Puts the menu panels at one shared centre and size, so they lie on top of one another and a
// touch there has overlapping candidates.
void buildHud(Scene& s, int panels) {
    auto& co = s.createObject("Canvas");
    co.addComponent<Canvas>();
    rect(s, co, {200, 200}, {300, 300}).addComponent<Joystick>();
    auto& run = rect(s, co, {1700, 200}, {200, 200});
    run.addComponent<Image>();
    run.addComponent<Button>();
    // Panels of buttons with labels and a slider each, nested two deep as menus are.
    for (int p = 0; p < panels; ++p) {
        auto& panel = rect(s, co, {960, 540}, {1200, 800});
        panel.addComponent<Image>().setAlpha(0.5f);
        for (int i = 0; i < 8; ++i) {
            // Centres are 130 apart and buttons 120 wide, which leaves gaps of 10; they run from
            // 100 (i = 0) to 1010 (i = 7).
            auto& b = rect(s, panel, {100.0f + 130.0f * static_cast<float>(i), 600}, {120, 80});
            b.addComponent<Image>();
            b.addComponent<Button>();
            rect(s, b, {60, 40}, {120, 80}).addComponent<Text>().text = "Button " + std::to_string(i);
        }
        rect(s, panel, {600, 200}, {800, 40}).addComponent<Slider>().maxValue = 10;
    }
}

void BM_UiFrame(benchmark::State& state) {
    // Declared before the harness so that both are destroyed after it, as its engine is handed
    // them.
    Input input;
    Ui ui;
    int panels = static_cast<int>(state.range(0));
    vtest::EngineHarness h({{0, "Bench", [panels](Scene& s) { buildHud(s, panels); }}}, 1920, 1080);
    h.engine.addSubsystem(input);
    h.engine.provide<engine::Input>(input);
    h.engine.addSubsystem(ui);
    h.engine.provide<engine::Ui>(ui);
    h.load(0);
    h.touchDown(1, 200, 200);
    h.touchDown(2, 1200, 700);
    h.touchDown(3, 1700, 200);
    h.step();
    float x = 0;
    for (auto _ : state) {
        // x climbs to 101 and drops back to 0, so fingers 1 and 2 move on each pass while finger 3
        // stays still.
        x = x > 100 ? 0 : x + 1;
        h.touchMove(1, 200 + x, 200);
        h.touchMove(2, 1200 + x, 700);
        h.step();
    }
    // Counts widget components, not objects: 3 for the HUD, then per panel 1 image, 8 x 3 for the
    // buttons and 1 slider. Four panels give 107.
    state.counters["widgets"] = static_cast<double>(3 + panels * 26);
    state.counters["drawCommands"] = static_cast<double>(h.engine.uiDrawList.commands.size());
}
BENCHMARK(BM_UiFrame)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
