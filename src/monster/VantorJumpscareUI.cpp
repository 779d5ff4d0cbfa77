#include "monster/VantorJumpscareUI.hpp"

#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void VantorJumpscareUI::update() {
    if (!vantorJumpscareUI || skinCount == 0 || !faceOf) return;
    std::size_t index = 0;
    const auto& store = engine::Engine::current().settings();
    if (store.hasKey(keys::skinSelected.name)) {
        const std::int32_t stored = store.getInt(keys::skinSelected.name);
        // Only the skin chooser writes the key, but the file is the player's: a number of no skin
        // shows the default face rather than reading past the list.
        if (stored >= 0 && static_cast<std::size_t>(stored) < skinCount) index = static_cast<std::size_t>(stored);
    }
    if (index != applied_) {
        face_ = faceOf(index);
        applied_ = index;
    }
    vantorJumpscareUI->sprite = face_;
}

}  // namespace game
