/*
 * Each frame the stored skin choice is turned into a valid index, and lookOf is asked for a look
 * only when that index differs from the one already applied. The look then goes onto the shared
 * material and the meshes, while the glow's visibility is matched to the body's on every frame.
 */
#include "monster/VantorSkin.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

std::size_t VantorSkin::chosenSkin(std::size_t skinCount) {
    const auto& store = engine::Engine::current().settings();
    if (!store.hasKey(keys::skinSelected.name)) return 0;
    const std::int32_t stored = store.getInt(keys::skinSelected.name);
    return stored >= 0 && static_cast<std::size_t>(stored) < skinCount ? static_cast<std::size_t>(stored) : 0;
}

void VantorSkin::update() {
    if (skinCount == 0 || !lookOf) return;
    const std::size_t index = chosenSkin(skinCount);
    // applied_ starts at the largest size_t, which no index below skinCount can equal, so the
    // first update dresses the body even for skin 0.
    if (index != applied_) {
        const Look look = lookOf(index);
        applied_ = index;
        glows_ = look.glow != nullptr;
        if (vantorMaterial) {
            vantorMaterial->texture = look.texture;
            vantorMaterial->emission = look.pallor;
        }
        if (body && look.body) body->setMesh(look.body);
        if (glow) {
            if (look.glow) glow->setMesh(look.glow);
            if (glow->material()) glow->material()->emission = look.glowColor;
        }
    }
    // The face glows only where there is a body to glow in: hidden with it at a re-teleport or revive.
    if (glow) glow->setEnabled(glows_ && body && body->enabled());
}

}  // namespace game
