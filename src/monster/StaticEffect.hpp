#pragma once
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/Image.hpp"
#include "state/GameState.hpp"

namespace game {

/// The fear meter as the player feels it: a static picture as opaque as the meter, a static noise as
/// loud, a second static that swells from 0.72 up, and the animated death static while dead.
class StaticEffect : public engine::Behaviour {
public:
    explicit StaticEffect(const MatchState& match) : match_(match) {}
    engine::AudioSource* static01Audio = nullptr;  // scene
    engine::AudioSource* static02Audio = nullptr;  // scene
    engine::Image* staticImage = nullptr;          // scene
    engine::Image* deadStaticImage = nullptr;      // scene: its object carries an animator with "isDead"

    static constexpr float kSecondStaticFrom = 0.72f;
    static constexpr float kSecondStaticFade = 0.6f;  ///< volume per second, up or down
    /// With reduced flashing the picture's opacity follows the meter at most this fast, per second of
    /// frames no longer than kLongestStep: a swing of a fifth of the opacity up and back takes a third
    /// of a second at least, so the static never flashes more than three times a second (a death's
    /// jump to a full meter becomes a rise over most of a second). The noise still follows the meter.
    static constexpr float kReducedOpacityPerSecond = 1.2f;
    static constexpr float kLongestStep = 1.0f / 30.0f;

    /// Reads the reduced-flashing choice.
    void create() override;
    void update() override;

    bool reducedFlashing() const { return reducedFlashing_; }

private:
    const MatchState& match_;
    bool reducedFlashing_ = false;
};

}  // namespace game
