/*
 * Translates between stored settings and control positions: create() turns stored percentages into
 * slider steps, update() shows the steps as percentages again, and backButton() stores them.
 * Moving a control changes only its label until Back is pressed. Opening and closing the panel
 * share one sequence, open(), whose flag says which of the two panels ends up visible.
 */
#include "frontend/MoreOptions.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

namespace {

// Rounds to the nearest position, so a slider value of 6.9999 counts as 7 and not 6. A null slider
// gives 0, which is why backButton() tests each slider before storing.
int position(const engine::Slider* s) { return s ? static_cast<int>(std::lround(s->value())) : 0; }
void show(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}
void setOn(engine::Toggle* t, bool on) {
    if (t) t->setIsOn(on);
}
bool isOn(const engine::Toggle* t) { return t && t->isOn(); }
// The renderer carries the choice for the effects drawn with the picture; the match's own flashes read
// the key at their creation.
void setReducedFlashing(bool on) {
    if (auto* r = engine::tryService<engine::Renderer>()) r->setReducedFlashing(on);
}

}  // namespace

void MoreOptions::create() {
    const auto& store = engine::Engine::current().settings();
    if (morePanel) morePanel->setActive(false);
    if (sensitivitySlider) sensitivitySlider->setValue(static_cast<float>(keys::readOr(store, keys::sensitivity)));
    // A stored value between two positions shows at the nearer one; it is stored so only at the next Back.
    const float pad = static_cast<float>(keys::readOr(store, keys::padSensitivity)) / kPadPercentStep;
    // A stored 110 gives 4.4 and shows at position 4, which is 100 %. The clamp starts at 1, so a
    // stored 0 shows as 25 %.
    if (padLookSlider) padLookSlider->setValue(std::clamp(std::round(pad), 1.0f, static_cast<float>(kPadSteps)));
    const float dead = static_cast<float>(keys::readOr(store, keys::stickDeadZone)) / kDeadZoneStep;
    // Here 0 is a real position, meaning no dead zone. A stored 60 gives 12 and is held at 8,
    // which is 40 %.
    if (deadZoneSlider) deadZoneSlider->setValue(std::clamp(std::round(dead), 0.0f, static_cast<float>(kDeadZoneSteps)));
    setOn(invertToggle, keys::readFlag(store, keys::invertLook));
    setOn(floatingToggle, keys::readFlag(store, keys::floatingStick));
    setOn(leftHandedToggle, keys::readFlag(store, keys::leftHanded));
    // Any non-zero stored value shows as on; Back then writes it as 1.
    setOn(vibrationToggle, keys::readOr(store, keys::vibration) != 0);
    setOn(captionsToggle, keys::readFlag(store, keys::captions));
    setOn(reducedFlashingToggle, keys::readFlag(store, keys::reducedFlashing));
    // Taken from the store and not from the toggle, so the renderer gets the choice even in a
    // scene without that toggle.
    setReducedFlashing(keys::readFlag(store, keys::reducedFlashing));
}

void MoreOptions::update() {
    show(sensitivityLabel, std::to_string(position(sensitivitySlider)));
    show(padLookLabel, std::to_string(position(padLookSlider) * kPadPercentStep) + "%");
    show(deadZoneLabel, std::to_string(position(deadZoneSlider) * kDeadZoneStep) + "%");
}

// The store is not read again on opening, so the controls stand where they were last left.
void MoreOptions::moreButton() { startSequence(open(true)); }

void MoreOptions::backButton() {
    startSequence(open(false));
    auto& store = engine::Engine::current().settings();
    // A control the scene lacks is skipped, so its stored value survives instead of being
    // overwritten with 0 or off.
    if (sensitivitySlider) store.setInt(keys::sensitivity.name, position(sensitivitySlider));
    if (padLookSlider) store.setInt(keys::padSensitivity.name, position(padLookSlider) * kPadPercentStep);
    if (deadZoneSlider) store.setInt(keys::stickDeadZone.name, position(deadZoneSlider) * kDeadZoneStep);
    if (invertToggle) store.setInt(keys::invertLook.name, isOn(invertToggle) ? 1 : 0);
    if (floatingToggle) store.setInt(keys::floatingStick.name, isOn(floatingToggle) ? 1 : 0);
    if (leftHandedToggle) store.setInt(keys::leftHanded.name, isOn(leftHandedToggle) ? 1 : 0);
    if (vibrationToggle) store.setInt(keys::vibration.name, isOn(vibrationToggle) ? 1 : 0);
    if (captionsToggle) store.setInt(keys::captions.name, isOn(captionsToggle) ? 1 : 0);
    if (reducedFlashingToggle) {
        store.setInt(keys::reducedFlashing.name, isOn(reducedFlashingToggle) ? 1 : 0);
        // Told at once, so the choice takes effect without the menu being created again.
        setReducedFlashing(isOn(reducedFlashingToggle));
    }
    store.save();
}

engine::Sequence MoreOptions::open(bool more) {
    // The same beat as every other panel change of the menu.
    co_await engine::wait(0.1);
    if (optionsPanel) optionsPanel->setActive(!more);
    if (morePanel) morePanel->setActive(more);
}

}  // namespace game
