#pragma once
// The finish: a black veil over everything that closes in over two seconds when "Finish" is set.
#include "engine/core/Animator.hpp"
#include "engine/core/Scene.hpp"

namespace content {

struct FinishPanel {
    engine::SceneObject* panel = nullptr;
    engine::Animator* animator = nullptr;
};

FinishPanel makeFinishPanel(engine::Scene& scene);

}  // namespace content
