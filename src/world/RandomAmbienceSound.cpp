/*
 * Adds up unpaused time until a randomly drawn wait has passed, then draws the next wait and plays
 * a random clip.
 */
#include "world/RandomAmbienceSound.hpp"

#include "engine/core/Engine.hpp"
#include "state/SharedState.hpp"
#include "world/WorldRandom.hpp"

namespace game {

void RandomAmbienceSound::create() { timeToPlayAudio = world_random::range(shortestWait, longestWaitBelow); }

void RandomAmbienceSound::update() {
    if (shared::GameMenu.isPaused) return;
    time += engine::deltaTime();
    if (time < static_cast<float>(timeToPlayAudio)) return;
    time = 0;
    // Drawn before the source is checked, so a missing source or an empty clip list still restarts
    // the wait.
    timeToPlayAudio = world_random::range(shortestWait, longestWaitBelow);
    if (!randomAmbienceSource || randomAmbienceClips.empty()) return;
    const auto pick = world_random::range(0, static_cast<std::int32_t>(randomAmbienceClips.size()));
    randomAmbienceSource->clip = randomAmbienceClips[static_cast<std::size_t>(pick)];
    randomAmbienceSource->play();
}

}  // namespace game
