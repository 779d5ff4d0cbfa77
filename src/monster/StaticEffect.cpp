#include "monster/StaticEffect.hpp"

#include <algorithm>

#include "engine/core/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/GameState.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void StaticEffect::create() {
    reducedFlashing_ = keys::readFlag(engine::Engine::current().settings(), keys::reducedFlashing);
}

void StaticEffect::update() {
    const bool dead = match_.Dead.isDead;
    if (deadStaticImage) {
        engine::SceneObject& o = deadStaticImage->object();
        o.setActive(dead);
        // Never set back here: the picture is simply hidden again.
        if (dead)
            if (auto* animator = o.getComponent<engine::Animator>()) animator->setBool("isDead", true);
    }
    // While effects are off, sounds and picture stay as they were when last updated.
    if (!match_.Dead.canStaticEffect) return;

    const float fear = match_.VantorAI.fear;
    if (static01Audio) static01Audio->setVolume(fear);
    if (staticImage) {
        float alpha = fear;
        if (reducedFlashing_) {
            const float most = kReducedOpacityPerSecond * std::min(engine::deltaTime(), kLongestStep);
            const float now = staticImage->color.a;
            alpha = now + std::clamp(fear - now, -most, most);
        }
        staticImage->setAlpha(alpha);
    }
    if (static02Audio) {
        const float step = kSecondStaticFade * engine::deltaTime();
        static02Audio->setVolume(static02Audio->volume() + (fear >= kSecondStaticFrom ? step : -step));
        // At death the second static cuts out while the first is at full volume.
        if (fear >= 1.0f) static02Audio->setVolume(0.0f);
    }
}

}  // namespace game
