/*
 * Runs the player's flashlight from one battery level, _battery, which update() copies into the
 * light's intensity and then drains while the light is on. A low level together with a spare
 * battery offers the reload; reloadLight() spends the spare and starts reloadTime(), which puts
 * the level at zero until the wait is over. Gamepad presses go to the same methods the on-screen
 * buttons are bound to, so reloading and picking up check their conditions themselves. The pickup
 * repeats the crosshair ray of the offer with a slightly longer reach.
 */
#include "world/Flashlight.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "state/GameState.hpp"

namespace game {

namespace {
constexpr int kPadReload = 1, kPadUse = 2, kPadSwitch = 3;

void setShown(engine::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void Flashlight::create() {
    isAimmingBat = false;
    canReload = false;
    _battery = reloadValue;
    initialPosition = transform().localPosition();
    // A difficulty above 1 starts with 2 spares and shows the pickups and the counter. Otherwise
    // both are hidden and the 99999 spares, not being below pickupBelow, keep update() from
    // offering a pickup.
    const bool hard = menu_.MainMenu.currentDifficulty > 1;
    batteries = hard ? hardSpares : unlimitedSpares;
    setShown(batteriesObjects, hard);
    setShown(batteryUI, hard);
}

void Flashlight::update() {
    const float dt = engine::deltaTime();
    const bool paused = match_.GameMenu.isPaused;
    if (_light) _light->intensity = _battery;
    if (batteriesValue) batteriesValue->text = std::to_string(batteries) + "/8";

    // The intensity was just set from _battery, so this tests the level. With the light on, 10
    // falls to the reload offer at 5 in about 28 s and stops near 3 after about 39 s: the light
    // dims but does not go out by draining.
    if (_light && _light->enabled() && !paused && _light->intensity > drainFloor) _battery -= drainPerSecond * dt;

    if (_battery <= reloadOfferedAt && batteries > 0) {
        show(2, true);
        canReload = true;
    }
    if (_battery > reloadOfferedAt) {
        show(2, false);
        canReload = false;
    }

    if (!paused) {
        const engine::Vec2 look = match_.CharacterCamera.lookInput;
        const engine::Vec3 target(std::clamp(amount * look.x, -maxAmount, maxAmount),
                                  std::clamp(look.y * amount, -maxAmount, maxAmount), 0.0f);
        // At 60 frames a second t is about 0.083; from 0.2 s a frame it is held at 1, so a stall
        // lands on the target instead of overshooting it.
        const float t = std::clamp(smoothAmount * dt, 0.0f, 1.0f);
        transform().setLocalPosition(glm::mix(transform().localPosition(), initialPosition + target, t));
    }

    engine::RaycastHit hit;
    isAimmingBat = aimRay(aimReach, hit) && batteries < pickupBelow;
    setShown(pickupBatteryButton, isAimmingBat);

    if (menu_.MainMenu.isUsingGamepad && !paused) {
        const engine::Input& input = engine::Engine::current().service<engine::Input>();
        if (input.getButtonDown(kPadReload) && !isReloading && canReload) reloadLight();
        if (input.getButtonDown(kPadUse) && isAimmingBat) pickupBattery();
        if (input.getButtonDown(kPadSwitch)) {
            if (_light && _light->enabled())
                lightOff();
            else
                lightOn();
        }
    }
}

void Flashlight::lightOn() {
    if (_light) _light->setEnabled(true);
    playClip(0);
    show(0, false);
    show(1, true);
}

void Flashlight::lightOff() {
    if (_light) _light->setEnabled(false);
    playClip(0);
    show(0, true);
    show(1, false);
}

void Flashlight::reloadLight() {
    if (batteries <= 0 || isReloading) return;
    --batteries;
    playClip(1);
    startSequence(reloadTime());
}

void Flashlight::pickupBattery() {
    engine::RaycastHit hit;
    if (!aimRay(pickupReach, hit) || !hit.object) return;
    // Destroying takes the pickup out of every later ray at once, so a second press in the same frame
    // finds nothing and one battery never counts twice.
    hit.object->destroy();
    ++batteries;
}

engine::Sequence Flashlight::reloadTime() {
    for (std::size_t i = 0; i < 3; ++i) show(i, false);
    // Zero darkens the light at update()'s next copy and also halts the drain, since 0 is not
    // above drainFloor.
    _battery = 0;
    isReloading = true;
    co_await engine::wait(reloadSeconds);
    _battery = reloadValue;
    show(0, true);
    show(1, true);
    isReloading = false;
}

void Flashlight::show(std::size_t button, bool on) {
    if (button < buttons.size()) setShown(buttons[button], on);
}

void Flashlight::playClip(std::size_t clip) {
    if (!lightAudio || clip >= buttonsAudios.size()) return;
    lightAudio->clip = buttonsAudios[clip];
    lightAudio->play();
}

bool Flashlight::aimRay(float reach, engine::RaycastHit& hit) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !crosshair) return false;
    const engine::Ray ray = camera->screenPointToRay(crosshair->screenCenter());
    return engine::physics::raycast(ray.origin, ray.direction, hit, reach, layerMask);
}

}  // namespace game
