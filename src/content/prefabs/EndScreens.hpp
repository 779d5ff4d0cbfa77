#pragma once
// The two end screens, each a scene of its own: a dark backdrop, the title, room for the banner at
// the top, one button back to the main menu, and a bed of sound of its own.
#include "engine/core/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class EndMenu;
class EndScreenSound;
}

namespace content {

struct EndScreen {
    engine::Text* title = nullptr;
    engine::Text* continueLabel = nullptr;
    engine::Button* continueButton = nullptr;
    game::EndMenu* menu = nullptr;
    game::EndScreenSound* sound = nullptr;
};

EndScreen makeDeathScreen(engine::Scene& scene);
EndScreen makeWinScreen(engine::Scene& scene);

/// The backdrop picture: night sky over a line of pines, reddened for the death screen.
engine::BitmapPtr endBackdrop(bool death);

}  // namespace content
