/*
 * Reads the input mode once, at creation, so a later change does not reach these widgets.
 */
#include "player/DisableUIGamepad.hpp"

#include "state/SharedState.hpp"

namespace game {

void DisableUIGamepad::create() {
    const bool touch = !shared::MainMenu.isUsingGamepad;
    for (auto* widget : UI)
        if (widget) widget->setEnabled(touch);
}

}  // namespace game
