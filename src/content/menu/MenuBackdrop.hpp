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

/// @brief Starts painting the clearing's textures on worker threads, so a backdrop made later takes them
/// ready (the desktop app calls it before opening its window). The next makeBackdrop takes what was
/// painted; later ones paint their own. Does nothing where there are no threads (the browser).
void paintBackdropAhead();

}  // namespace content::menu
