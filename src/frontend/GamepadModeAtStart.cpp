/*
 * Sets the shared gamepad flag once at creation: a stored choice wins, even a stored off, and a
 * connected pad counts only when the key is absent.
 */
#include "frontend/GamepadModeAtStart.hpp"

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"

namespace game {

void GamepadModeAtStart::create() {
    auto& eng = engine::Engine::current();
    if (eng.settings().hasKey(keys::usingGamepad.name))
        menu_.MainMenu.isUsingGamepad = keys::readFlag(eng.settings(), keys::usingGamepad);
    else if (const auto* input = eng.tryService<engine::Input>(); input && input->gamepadConnected())
        menu_.MainMenu.isUsingGamepad = true;
}

}  // namespace game
