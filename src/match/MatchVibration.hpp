#pragma once
#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// Shakes the phone (or the gamepad) at the match's moments: a short pulse at each page picked up, a
/// strong one at the jumpscare of each death, and a faint beat like a heart while the fear is high,
/// quicker as it rises. Off when the player turned vibration off; nothing at all on a device without it.
class MatchVibration : public engine::Behaviour {
public:
    explicit MatchVibration(const MatchState& match) : match_(match) {}

    struct Pulse {
        float strength, seconds;
    };
    static constexpr Pulse kPage{0.5f, 0.08f};
    static constexpr Pulse kJumpscare{1.0f, 0.6f};
    static constexpr Pulse kHeartbeat{0.15f, 0.05f};
    /// The fear from which the heart is felt, and its beat's period there and at full fear.
    static constexpr float kHighFear = 0.6f;
    static constexpr float kSlowBeat = 0.9f, kFastBeat = 0.45f;

    void create() override;
    void update() override;

private:
    void pulse(Pulse p) const;

    const MatchState& match_;
    bool on_ = true;
    int pages_ = 0;
    bool scared_ = false;
    float sinceBeat_ = 0.0f;
};

}  // namespace game
