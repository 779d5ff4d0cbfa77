/*
 * Samples the input mode once, at creation, and skips null entries in the list.
 */
#include "player/DisableUIGamepad.hpp"

#include "state/GameState.hpp"

namespace game {

void DisableUIGamepad::create() {
    const bool touch = !menu_.MainMenu.isUsingGamepad;
    for (auto* widget : UI)
        if (widget) widget->setEnabled(touch);
}

}  // namespace game
