#pragma once
// The night clearing behind the main menu: trees, grass, the moon, and something standing far off.
#include <array>

#include "engine/core/Scene.hpp"
#include "engine/render/Material.hpp"

namespace content::menu {

struct Backdrop {
    std::array<engine::SceneObject*, 3> treeGroups{};  ///< near, middle and far trees, thinned by level
    engine::SceneObject* grass = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* moon = nullptr;  ///< the bright disc, which no panel's shade can hide
    /// The ground's, the bark's and the needles' materials, which paintBackdrop() gives their pictures.
    std::array<engine::MaterialPtr, 3> painted{};
};

/// @brief The clearing, its three painted surfaces still without their pictures: the menu's first
/// frame does not draw the clearing, so it need not wait for them (nor, in the browser, paint them).
Backdrop makeBackdrop(engine::Scene& scene);
/// @brief Gives the clearing's surfaces their pictures, waiting for what paintBackdropAhead() started
/// and painting the rest now; before the clearing is first drawn.
void paintBackdrop(Backdrop& backdrop);

/// @brief Starts painting the clearing's textures on worker threads, so a backdrop made later takes them
/// ready (the desktop app calls it before opening its window). The next paintBackdrop takes what was
/// painted; later ones paint their own. Does nothing where there are no threads (the browser).
void paintBackdropAhead();

}  // namespace content::menu
