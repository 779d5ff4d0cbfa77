#pragma once
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/Widget.hpp"
#include "state/GameState.hpp"

namespace game {

/// Hides the touch controls' images in gamepad mode and shows them in touch mode, once per match.
class DisableUIGamepad : public engine::Behaviour {
public:
    explicit DisableUIGamepad(const MenuState& menu) : menu_(menu) {}
    std::vector<engine::Widget*> UI;  // scene: the touch controls (images and the joystick)

    void create() override;

private:
    const MenuState& menu_;
};

}  // namespace game
