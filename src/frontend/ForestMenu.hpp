#pragma once
#include <array>

#include "engine/core/Behaviour.hpp"
#include "engine/core/SceneObject.hpp"
#include "state/GameState.hpp"

namespace game {

/// Thins the menu's scenery by graphics level, once, when its scene is created.
class ForestMenu : public engine::Behaviour {
public:
    explicit ForestMenu(const MenuState& menu) : menu_(menu) {}
    std::array<engine::SceneObject*, 3> trees{};  // scene: three tree groups
    engine::SceneObject* grass = nullptr;         // scene

    void create() override;

private:
    const MenuState& menu_;
};

}  // namespace game
