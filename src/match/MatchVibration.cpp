#include "match/MatchVibration.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Vibration.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void MatchVibration::create() {
    on_ = keys::readOr(engine::Engine::current().settings(), keys::vibration) != 0;
    pages_ = match_.PagesSystem.pagesCount;
    scared_ = match_.Dead.vantorImageEnabled;
    beatsSeen_ = match_.DreadSound.heartbeats;
}

void MatchVibration::update() {
    if (match_.PagesSystem.pagesCount > pages_) pulse(kPage);
    pages_ = match_.PagesSystem.pagesCount;

    // The jumpscare's picture comes up at the moment of each death.
    const bool scared = match_.Dead.vantorImageEnabled;
    if (scared && !scared_) pulse(kJumpscare);
    scared_ = scared;

    // The heard heart's beats, struck earlier this frame by the hunt's sounds: felt in the same frame,
    // at the meter the beat was struck at. Its clock runs at any music volume and without a sound
    // device, so the phone beats the same with the sound off.
    const std::int32_t beats = match_.DreadSound.heartbeats;
    const bool struck = beats != beatsSeen_;
    beatsSeen_ = beats;
    if (!struck || match_.DreadSound.beatFear < kHighFear) return;
    if (scared || match_.Dead.isDead || match_.GameMenu.isPaused) return;
    pulse(kHeartbeat);
}

void MatchVibration::pulse(Pulse p) const {
    if (!on_) return;
    if (auto* device = engine::tryService<engine::Vibration>()) device->pulse(p.strength, p.seconds);
}

}  // namespace game
