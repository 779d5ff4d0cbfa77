#pragma once
#include <cstdint>
#include <functional>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Slider.hpp"
#include "monster/VantorAI.hpp"
#include "state/GameState.hpp"

namespace game {

/// The hunt in the player's ears: a heartbeat that quickens and swells with the fear meter from
/// kHeartFrom, breath when stamina runs low and after a run, a low sting the first time the Vantor is
/// on screen after each teleport, and a drone with far knocks that grows as the Vantor comes closer.
/// All of it at the music volume, and all of it gone at death, where the jumpscare speaks.
class DreadSound : public engine::Behaviour {
public:
    explicit DreadSound(MatchState& match) : match_(match) {}
    engine::AudioSource* heartbeatAudio = nullptr;  // scene: one beat, flat
    engine::AudioSource* breathAudio = nullptr;     // scene: looping breath, flat
    engine::AudioSource* stingAudio = nullptr;      // scene: flat
    engine::AudioSource* presenceAudio = nullptr;   // scene: looping drone, flat
    const VantorAI* vantor = nullptr;               // scene: its teleports, distance and visibility
    const engine::Slider* stamina = nullptr;        // scene: the stamina bar, 0..1

    /// What starts to be heard, for whoever writes it on screen for a player who cannot hear it.
    enum class Cue { Heartbeat, Breath, Sting, Presence, Near };
    /// Called as a cue starts: the heartbeat's first beat after silence, the breath and the presence as
    /// they rise from nothing, each sting, and the presence swelling as the Vantor comes within
    /// kNearMetres. The presence's two are told at any music volume, the heartbeat's too.
    std::function<void(Cue)> heard;

    static constexpr float kHeartFrom = 0.3f;
    static constexpr float kSlowestBpm = 60.0f;   ///< at kHeartFrom
    static constexpr float kFastestBpm = 150.0f;  ///< at a full meter
    static constexpr float kHeartQuietest = 0.35f, kHeartLoudest = 1.0f;
    /// Beats a minute at `fear`; 0 below kHeartFrom (no heartbeat).
    static float beatsPerMinute(float fear);
    /// The heartbeat's level (before the music volume) at `fear`; 0 below kHeartFrom.
    static float heartLevel(float fear);

    static constexpr float kBreathBelow = 0.4f;      ///< stamina under which breath is heard
    static constexpr float kAfterRunSeconds = 6.0f;  ///< how long a full run's breath takes to settle
    static constexpr float kBreathFade = 1.2f;       ///< level per second, up or down
    static constexpr float kBreathLevel = 1.0f;

    static constexpr float kStingLevel = 1.0f;

    static constexpr float kPresenceFar = 45.0f;   ///< metres at which the wrongness is at its faintest
    static constexpr float kPresenceNear = 8.0f;   ///< and at its loudest
    static constexpr float kPresenceFaint = 0.08f, kPresenceLoudest = 0.7f;
    static constexpr float kPresenceFade = 0.35f;  ///< level per second: a teleport is felt, not heard as a jump
    /// The presence's level (before the music volume) with the Vantor `metres` away.
    static float presenceLevel(float metres);
    /// Near is told when the presence has swollen to its level at this distance (about where the Vantor
    /// starts to frighten), and again only once it has sunk under half that level (some 32 m off).
    static constexpr float kNearMetres = 22.0f;

    void create() override;
    void update() override;

    /// Times the sting has played this match.
    int stingsPlayed() const { return stings_; }
    /// Heartbeats started this match.
    int beatsPlayed() const { return beats_; }
    /// Beats struck this match, heard or not: the clock runs without a heartbeat source and at any
    /// music volume, and is kept in the match's state for what beats with it.
    int beatsStruck() const { return match_.DreadSound.heartbeats; }

private:
    void heartbeat(float dt);
    void breath(float dt);
    void sting();
    void presence(float dt);
    void silence();

    MatchState& match_;
    float music_ = 1.0f;
    float untilBeat_ = 0.0f;
    bool beating_ = false;  ///< the meter has been over the line since the last beat
    float ran_ = 0.0f;        ///< seconds of the run now, or of the last one
    float afterRun_ = 0.0f;   ///< seconds since it ended
    bool wasRunning_ = false;
    std::int32_t teleportsSeen_ = 0;
    bool stingArmed_ = false;
    float presence_ = 0.0f;  ///< the presence's level before the music volume, faded as the sound is
    bool nearArmed_ = true;
    int stings_ = 0;
    int beats_ = 0;
};

}  // namespace game
