#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// Plays a random clip of the night (a cry, a branch, the wind, an owl) every 18 to 39 whole seconds.
///
/// The clips are not all held for the match: the one the next cue will pick is made a few seconds
/// ahead of it (on a worker thread where there are threads), played, and let go once it has ended, so
/// at most one is in memory. Which clip a cue plays and when is decided by the world's dice exactly as
/// if all were at hand; should the guess made ahead be wrong (something else threw the dice in
/// between), the right clip is made on the spot, a few milliseconds late on the processor but on time.
class RandomAmbienceSound : public engine::Behaviour {
public:
    explicit RandomAmbienceSound(const MatchState& match) : match_(match) {}
    /// Makes one clip, the same samples every call. Called off the main thread: it must touch nothing shared.
    using ClipMaker = std::function<engine::AudioClipPtr()>;

    engine::AudioSource* randomAmbienceSource = nullptr;  // scene
    std::vector<ClipMaker> randomAmbienceClips;          // scene
    std::int32_t timeToPlayAudio = 0;
    float time = 0.0f;

    static constexpr std::int32_t shortestWait = 18;
    static constexpr std::int32_t longestWaitBelow = 40;
    /// How long before its cue the next clip starts being made: ample for the longest (a few ms), and
    /// short enough that the last cue's clip (5 s at most, cues 18 s apart) is gone by then.
    static constexpr float makeAhead = 3.0f;

    /// Whether the clip of the last cue was the one made ahead (false if it had to be made on the spot).
    bool lastCueMadeAhead() const { return lastMadeAhead_; }

    void create() override;
    void update() override;

private:
    void makeNext();
    engine::AudioClipPtr take(std::size_t pick);
    void letGoOfPlayed();

    std::size_t guess_ = 0;                      ///< the clip being made ahead
    std::future<engine::AudioClipPtr> making_;   ///< valid from the start of making until the cue takes it
    engine::AudioClipPtr made_;                  ///< made ahead where there are no threads
    bool ahead_ = false;                         ///< a clip is being (or was) made for the next cue
    bool lastMadeAhead_ = false;

private:
    const MatchState& match_;
};

}  // namespace game
