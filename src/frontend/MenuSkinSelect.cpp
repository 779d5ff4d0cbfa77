/*
 * Holds the chosen skin in the shared menu state, filled from the store at creation, and recolours
 * the buttons from it every frame. A press changes both state and store, so the highlight follows
 * on the next update().
 */
#include "frontend/MenuSkinSelect.hpp"

#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"

namespace game {

void MenuSkinSelect::create() {
    menu_.MenuSkinSelect.currentSkin = keys::readOr(engine::Engine::current().settings(), keys::skinSelected);
}

void MenuSkinSelect::update() {
    const int chosen = menu_.MenuSkinSelect.currentSkin;
    // A stored number outside 0..2 highlights nothing and leaves the buttons' colours as they
    // were.
    if (chosen < 0 || chosen > 2) return;
    for (int i = 0; i < 3; ++i)
        if (auto* img = skinsButtons[static_cast<std::size_t>(i)]) img->setColor(i == chosen ? kChosen : kOther);
}

void MenuSkinSelect::selectDefault() { select(0); }
void MenuSkinSelect::selectPumpkin() { select(1); }
void MenuSkinSelect::selectEnderman() { select(2); }

void MenuSkinSelect::select(int skin) {
    menu_.MenuSkinSelect.currentSkin = skin;
    // Written now, saved with the store's next save (the options' Back, or leaving the app).
    engine::Engine::current().settings().setInt(keys::skinSelected.name, skin);
}

}  // namespace game
