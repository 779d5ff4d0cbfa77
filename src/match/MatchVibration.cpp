#include "match/MatchVibration.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Vibration.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"

namespace game {

void MatchVibration::create() {
    on_ = keys::readOr(engine::Engine::current().settings(), keys::vibration) != 0;
    pages_ = match_.PagesSystem.pagesCount;
    scared_ = match_.Dead.vantorImageEnabled;
    sinceBeat_ = 0.0f;
}

void MatchVibration::update() {
    if (match_.PagesSystem.pagesCount > pages_) pulse(kPage);
    pages_ = match_.PagesSystem.pagesCount;

    // The jumpscare's picture comes up at the moment of each death.
    const bool scared = match_.Dead.vantorImageEnabled;
    if (scared && !scared_) pulse(kJumpscare);
    scared_ = scared;

    const float fear = match_.VantorAI.fear;
    if (fear < kHighFear || scared || match_.Dead.isDead || match_.GameMenu.isPaused) {
        // The first beat comes a beat after the fear gets high, not the moment it does.
        sinceBeat_ = 0.0f;
        return;
    }
    const float t = std::clamp((fear - kHighFear) / (1.0f - kHighFear), 0.0f, 1.0f);
    const float period = kSlowBeat + (kFastBeat - kSlowBeat) * t;
    sinceBeat_ += engine::deltaTime();
    if (sinceBeat_ >= period) {
        // A frame longer than a beat (a stall) gives one beat, not a burst of them.
        sinceBeat_ = std::fmod(sinceBeat_, period);
        pulse(kHeartbeat);
    }
}

void MatchVibration::pulse(Pulse p) const {
    if (!on_) return;
    if (auto* device = engine::tryService<engine::Vibration>()) device->pulse(p.strength, p.seconds);
}

}  // namespace game
