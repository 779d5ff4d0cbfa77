#include "content/prefabs/FinishPanel.hpp"

#include "content/prefabs/Widgets.hpp"

namespace content {

FinishPanel makeFinishPanel(engine::Scene& scene) {
    FinishPanel f;
    // Above every other screen of the match: nothing shows through once the win is decided.
    auto& canvas = widgets::canvas(scene, "Finish Canvas", 40);
    auto& veil = widgets::backdrop(scene, "Finish Panel", &canvas, {0, 0, 0, 0});
    f.panel = &veil.object();
    f.animator = &veil.object().addComponent<engine::Animator>();
    engine::Image* image = &veil;
    f.animator->addState("finish", {2.0f, false, {}, [image](float t, float) { image->setAlpha(t * t * (3 - 2 * t)); }},
                         [](const engine::Animator& a) { return a.getBool("Finish"); });
    f.animator->addState("idle", {1.0f, true, {}, [image](float, float) { image->setAlpha(0); }}, nullptr);
    return f;
}

}  // namespace content
