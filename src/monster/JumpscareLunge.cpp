#include "monster/JumpscareLunge.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

JumpscareLunge::Pose JumpscareLunge::poseAt(float seconds, bool shake) {
    Pose p;
    const float t = std::max(seconds, 0.0f);
    if (t < kRushSeconds) {
        // Slow at first and faster as it comes: a thing closing the last metres.
        const float k = t / kRushSeconds;
        p.scale = 0.3f + (1.12f - 0.3f) * k * k * k;
        p.alpha = std::min(1.0f, 0.35f + k * 2.0f);
    } else {
        // It hits, overshoots and hangs there, a little too close.
        const float k = std::min((t - kRushSeconds) / 0.12f, 1.0f);
        p.scale = 1.12f - 0.05f * k * k * (3.0f - 2.0f * k);
    }
    // The snow lets the face through as it comes and closes over it in the second after.
    const float settle = std::clamp((t - kRushSeconds) / 0.9f, 0.0f, 1.0f);
    p.staticShare = 0.25f + 0.75f * settle * settle;
    const float afterHit = t - kRushSeconds * 0.8f;
    if (shake && afterHit > 0 && afterHit < kShakeSeconds) {
        const float fade = 1.0f - afterHit / kShakeSeconds;
        const float a = kShakeUnits * fade * fade;
        p.offset = engine::Vec2(std::sin(afterHit * 97.0f) + 0.5f * std::sin(afterHit * 173.0f),
                                std::sin(afterHit * 131.0f + 1.3f) + 0.5f * std::sin(afterHit * 211.0f)) *
                   (a / 1.5f);
    }
    return p;
}

void JumpscareLunge::lateUpdate() {
    if (!picture) return;
    engine::SceneObject& o = picture->object();
    const bool shown = o.activeSelf();
    if (shown && !shown_) since_ = 0;
    shown_ = shown;
    if (!shown) return;
    const Pose p = poseAt(since_, !(renderer_ && renderer_->reducedFlashing()));
    o.transform().setLocalScale(engine::Vec3(p.scale, p.scale, 1));
    if (auto* rect = o.getComponent<engine::RectTransform>()) rect->anchoredPosition = p.offset;
    picture->setAlpha(p.alpha);
    if (deathStatic) {
        if (staticAlpha_ < 0) staticAlpha_ = deathStatic->color.a;
        deathStatic->setAlpha(staticAlpha_ * p.staticShare);
    }
    since_ += engine::deltaTime();
}

}  // namespace game
