#pragma once
#include "engine/core/Scene.hpp"

namespace content {

/// A night forest clearing to prove the renderer: a few hundred pines, a cabin, fog, rain, a dim moon,
/// a page on a tree and the flashlight from the camera. Same layout every time (fixed seed).
void buildProvingScene(engine::Scene& scene);

/// Scene name of the proving scene in tables that list it.
inline constexpr const char* kProvingSceneName = "Proving";

}  // namespace content
