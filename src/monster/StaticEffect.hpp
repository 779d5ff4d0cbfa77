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

    void update() override;

private:
    const MatchState& match_;
};

}  // namespace game
