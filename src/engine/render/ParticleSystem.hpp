#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Renderer;
class Transform;

/// @brief Rain: thousands of falling streaks in a box that follows an object (the player), drawn instanced.
///
/// Each streak's fall is a function of time and its own seed, so nothing is simulated per streak on the CPU.
class ParticleSystem : public Component {
public:
    /// @brief Streaks at the highest quality level; lower levels draw a share of them.
    int maxParticles = 5000;
    /// @brief Size of the box around the followed point in which streaks fall.
    Vec3 boxSize{40, 18, 40};
    /// @brief Fall speed in units per second, and the wind's push.
    float fallSpeed = 14;
    Vec3 wind{1.2f, 0, 0.4f};
    /// @brief Streak length and width in world units.
    float streakLength = 0.55f;
    float streakWidth = 0.012f;
    Vec4 color{0.62f, 0.68f, 0.78f, 0.3f};
    /// @brief The box centres on this transform (e.g. the player); null = on this object.
    Transform* follow = nullptr;
    bool playOnAwake = true;

    ~ParticleSystem() override;

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// @brief Seconds since play() (streaks of a fresh start come in from above, not all at once).
    float playTime() const { return playTime_; }
    /// @brief Centre of the box this frame.
    Vec3 center() const;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
    bool playing_ = false;
    bool started_ = false;
    float playTime_ = 0;
};

}  // namespace engine
