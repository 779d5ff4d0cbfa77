#pragma once
#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "state/GameState.hpp"

namespace game {

/// Shakes the phone (or the gamepad) at the match's moments: a short pulse at each page picked up, a
/// strong one at the jumpscare of each death, and a faint beat on each of the heard heart's beats
/// (DreadSound's clock, in the match's state) while the fear is high. Off when the player turned
/// vibration off; nothing at all on a device without it.
class MatchVibration : public engine::Behaviour {
public:
    explicit MatchVibration(const MatchState& match) : match_(match) {}

    struct Pulse {
        float strength, seconds;
    };
    static constexpr Pulse kPage{0.5f, 0.08f};
    static constexpr Pulse kJumpscare{1.0f, 0.6f};
    static constexpr Pulse kHeartbeat{0.15f, 0.05f};
    /// The fear from which the heart is felt as well as heard.
    static constexpr float kHighFear = 0.6f;

    void create() override;
    void update() override;

private:
    void pulse(Pulse p) const;

    const MatchState& match_;
    bool on_ = true;
    int pages_ = 0;
    bool scared_ = false;
    std::int32_t beatsSeen_ = 0;
};

}  // namespace game
