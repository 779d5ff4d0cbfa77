/*
 * Applies the stored control options in one pass, with the mirroring last so that it also flips
 * the area a floating stick has just been given.
 */
#include "player/ControlsLayout.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

// A control with both anchors and pivot at 1 and position -40 ends with them at 0 and position 40.
void ControlsLayout::mirror(engine::RectTransform& rt) {
    const float minX = rt.anchorMin.x;
    rt.anchorMin.x = 1.0f - rt.anchorMax.x;
    rt.anchorMax.x = 1.0f - minX;
    rt.pivot.x = 1.0f - rt.pivot.x;
    rt.anchoredPosition.x = -rt.anchoredPosition.x;
}

void ControlsLayout::create() {
    const auto& store = engine::Engine::current().settings();
    if (joystick) {
        joystick->deadZone = static_cast<float>(keys::readOr(store, keys::stickDeadZone)) / 100.0f;
        if (keys::readFlag(store, keys::floatingStick)) {
            if (auto* rt = joystick->object().getComponent<engine::RectTransform>()) {
                // At rest the base stands where the fixed stick does, with the same radius.
                const engine::Vec2 fixedCentre = rt->anchoredPosition;
                const float radius = std::min(rt->sizeDelta.x, rt->sizeDelta.y) * 0.5f;
                rt->place(rt->anchorMin, kFloatingAreaCentre, kFloatingArea);
                joystick->floatingRadius = radius;
                // The rest point is a fraction of the area, whose lower corner is at (20, 20): a
                // fixed centre at (170, 170) gives 150 / 600 = 0.25 across, which the left-handed
                // layout turns into 0.75.
                joystick->restCenter = (fixedCentre - (kFloatingAreaCentre - kFloatingArea * 0.5f)) / kFloatingArea;
            }
            joystick->floating = true;
        }
    }
    if (!keys::readFlag(store, keys::leftHanded)) return;
    for (engine::RectTransform* rt : controls)
        if (rt) mirror(*rt);
    if (joystick) joystick->restCenter.x = 1.0f - joystick->restCenter.x;
}

}  // namespace game
