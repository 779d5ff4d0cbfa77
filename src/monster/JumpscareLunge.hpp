#pragma once
#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"

namespace engine {
class Renderer;
}

namespace game {

/// The face at death does not appear: it rushes at the player. From the frame the jumpscare picture is
/// shown it grows from far off to past the screen's edges in a quarter of a second, and the view shakes
/// as it hits (no shake when the player asked for fewer flashes).
class JumpscareLunge : public engine::Behaviour {
public:
    explicit JumpscareLunge(const engine::Renderer* renderer) : renderer_(renderer) {}
    engine::Image* picture = nullptr;  // scene: the jumpscare picture
    /// scene: the death static over it, which closes in only once the face has hit, up to the opacity
    /// it was given
    engine::Image* deathStatic = nullptr;

    static constexpr float kRushSeconds = 0.25f;
    static constexpr float kShakeSeconds = 0.4f;  ///< from the moment it hits
    static constexpr float kShakeUnits = 36.0f;   ///< the first jolt, in canvas units

    struct Pose {
        float scale = 1;
        engine::Vec2 offset{0};  ///< canvas units
        float alpha = 1;
        float staticShare = 1;  ///< of the death static's own opacity
    };
    /// Where the picture is `seconds` after it was shown.
    static Pose poseAt(float seconds, bool shake);

    /// Late, so the picture is already shown or hidden for this frame when it is posed.
    void lateUpdate() override;

private:
    const engine::Renderer* renderer_;
    bool shown_ = false;
    float since_ = 0;
    float staticAlpha_ = -1;  ///< the death static's own opacity, read the first time it is posed
};

}  // namespace game
