#include "world/RandomAmbienceSound.hpp"

#include "engine/core/Engine.hpp"
#include "state/GameState.hpp"
#include "world/WorldRandom.hpp"

namespace game {

void RandomAmbienceSound::create() { timeToPlayAudio = world_random::range(shortestWait, longestWaitBelow); }

void RandomAmbienceSound::update() {
    if (match_.GameMenu.isPaused) return;
    time += engine::deltaTime();
    letGoOfPlayed();
    if (!ahead_ && time >= static_cast<float>(timeToPlayAudio) - makeAhead) makeNext();
    if (time < static_cast<float>(timeToPlayAudio)) return;
    time = 0;
    timeToPlayAudio = world_random::range(shortestWait, longestWaitBelow);
    if (!randomAmbienceSource || randomAmbienceClips.empty()) return;
    const auto pick = world_random::range(0, static_cast<std::int32_t>(randomAmbienceClips.size()));
    randomAmbienceSource->clip = take(static_cast<std::size_t>(pick));
    randomAmbienceSource->play();
}

void RandomAmbienceSound::makeNext() {
    ahead_ = true;
    if (randomAmbienceClips.empty()) return;
    // The cue throws the wait till the one after it, then its pick: the pick is the second throw from here.
    const std::int32_t waitThrows = shortestWait < longestWaitBelow ? 1 : 0;
    guess_ = static_cast<std::size_t>(
        world_random::rangeAhead(waitThrows, 0, static_cast<std::int32_t>(randomAmbienceClips.size())));
    const ClipMaker& make = randomAmbienceClips[guess_];
    if (!make) return;
#ifdef __EMSCRIPTEN__
    made_ = make();  // the browser build has no threads; a clip is a few milliseconds
#else
    making_ = std::async(std::launch::async, make);
#endif
}

engine::AudioClipPtr RandomAmbienceSound::take(std::size_t pick) {
    engine::AudioClipPtr ready;
    if (making_.valid()) ready = making_.get();
    if (made_) ready = std::move(made_);
    const bool guessed = ahead_ && pick == guess_ && ready;
    ahead_ = false;
    lastMadeAhead_ = guessed;
    if (guessed) return ready;
    ready.reset();
    const ClipMaker& make = randomAmbienceClips[pick];
    return make ? make() : nullptr;
}

void RandomAmbienceSound::letGoOfPlayed() {
    // The source keeps its clip after the end; the next cue brings its own, so this one can go.
    if (randomAmbienceSource && randomAmbienceSource->clip && !randomAmbienceSource->isPlaying())
        randomAmbienceSource->clip.reset();
}

}  // namespace game
