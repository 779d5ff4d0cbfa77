#pragma once
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// While the game starts straight in a map, nothing restores the options before the match: this takes
/// gamepad mode from the store ("usingGamepad"), or turns it on when a pad is connected and the store
/// says nothing. The main menu's option restore replaces it.
class GamepadModeAtStart : public engine::Behaviour {
public:
    explicit GamepadModeAtStart(MenuState& menu) : menu_(menu) {}
    void create() override;

private:
    MenuState& menu_;
};

}  // namespace game
