#include "frontend/SkinSelected.hpp"

#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void SkinSelected::update() {
    if (!vantorMaterial) return;
    const auto& store = engine::Engine::current().settings();
    int skin = store.hasKey(keys::skinSelected.name) ? store.getInt(keys::skinSelected.name) : 0;
    // Only the skin buttons write the key, so it holds 0..2; anything else (a hand-edited store) would
    // index past the list, so it keeps the default.
    if (skin < 0 || skin > 2) skin = 0;
    vantorMaterial->texture = skinsTextures[static_cast<std::size_t>(skin)];
}

}  // namespace game
