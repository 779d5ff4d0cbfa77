#pragma once
#include <array>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "state/GameState.hpp"

namespace game {

/// The store panel's skin choice: the three skin buttons write the choice at the press, and the chosen
/// one is drawn translucent.
class MenuSkinSelect : public engine::Behaviour {
public:
    explicit MenuSkinSelect(MenuState& menu) : menu_(menu) {}
    std::array<engine::Image*, 3> skinsButtons{};  // scene: default, pumpkin, wraith

    static constexpr engine::Color32 kChosen{255, 255, 255, 140};
    static constexpr engine::Color32 kOther{255, 255, 255, 255};

    void create() override;
    void update() override;

    void selectDefault();
    void selectPumpkin();
    void selectEnderman();

private:
    void select(int skin);

private:
    MenuState& menu_;
};

}  // namespace game
