#include "frontend/BrightnessCalibration.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

float BrightnessCalibration::gammaAt(int position) {
    const int p = std::clamp(position, kLowest, kHighest);
    if (p == kAsDrawn) return 1.0f;
    return std::pow(2.2f, static_cast<float>(p - kAsDrawn) / 10.0f);
}

void BrightnessCalibration::create() {
    auto& store = engine::Engine::current().settings();
    // A stored value out of range (an older or damaged file) is held to the slider's ends.
    const int stored = std::clamp(static_cast<int>(keys::readOr(store, keys::brightness)), kLowest, kHighest);
    if (slider) slider->setValue(static_cast<float>(stored));
    apply(stored);
    if (panel) panel->setActive(!store.hasKey(keys::brightness.name));
}

void BrightnessCalibration::update() {
    if (!panel || !panel->activeSelf()) return;
    apply(position());
}

void BrightnessCalibration::open() {
    if (panel) panel->setActive(true);
}

void BrightnessCalibration::doneButton() {
    engine::SettingsStore& store = engine::Engine::current().settings();
    const int p = position();
    apply(p);
    store.setInt(keys::brightness.name, p);
    // Saved at once: the first start asks before anything else, and a player who quits then has answered.
    if (!store.save()) engine::debugLog("Brightness: the choice is not saved yet");
    if (panel) panel->setActive(false);
}

int BrightnessCalibration::position() const {
    if (!slider) return kAsDrawn;
    return std::clamp(static_cast<int>(std::trunc(slider->value())), kLowest, kHighest);
}

void BrightnessCalibration::apply(int p) {
    const float gamma = gammaAt(p);
    if (auto* r = engine::tryService<engine::Renderer>()) r->setPictureGamma(gamma);
    // The mark is interface, drawn after the world's copy: it is given the shade the copy would make of it.
    if (symbol) {
        const float shade = engine::gammaApplied(kSymbolShade, gamma);
        symbol->setColor(engine::Vec4(shade, shade, shade, 1.0f));
    }
}

}  // namespace game
