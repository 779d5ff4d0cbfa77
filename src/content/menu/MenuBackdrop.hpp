#pragma once
// The night clearing behind the main menu: trees, grass, the moon, and something standing far off.
#include <array>

#include "engine/core/Scene.hpp"

namespace content::menu {

struct Backdrop {
    std::array<engine::SceneObject*, 3> treeGroups{};  ///< near, middle and far trees, thinned by level
    engine::SceneObject* grass = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* moon = nullptr;  ///< the bright disc, which no panel's shade can hide
};

Backdrop makeBackdrop(engine::Scene& scene);

}  // namespace content::menu
