#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/render/PictureGrade.hpp"
#include "state/GameState.hpp"

namespace engine {
class Renderer;
}

namespace game {

/// The fear meter in the look of the picture itself: grain, a vignette and dark edges that deepen as the
/// meter rises, and from high fear colour fringes and a faint tremble (the renderer holds these back at
/// the lowest graphics level and when the player asked for fewer flashes).
class FearPicture : public engine::Behaviour {
public:
    FearPicture(const MatchState& match, engine::Renderer* renderer) : match_(match), renderer_(renderer) {}

    /// The grade at a fear meter of `fear` (0..1), `frame` frames and `seconds` into the match (the
    /// grain's pattern and the tremble's phase).
    static engine::PictureGrade gradeAt(float fear, int frame, double seconds);

    void update() override;

private:
    const MatchState& match_;
    engine::Renderer* renderer_;
    // The match's own clock, so a match's frame looks the same however many came before it.
    int frames_ = 0;
    double seconds_ = 0;
};

}  // namespace game
