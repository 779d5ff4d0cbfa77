#pragma once
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class AudioSystem;

/// @brief Plays one clip at a time, either flat (2D) or placed at its object in the world.
///
/// Play time is kept by the audio system from frame time × pitch, so isPlaying() and time() are exact
/// and deterministic with or without a sound device. Disabling the component or hiding its object
/// stops it; enabling it again restarts it when playOnEnable is set.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    /// @brief The clip that play() starts; replacing it while playing stops the old one.
    AudioClipPtr clip;
    /// @brief Start over at the end instead of stopping.
    bool loop = false;
    /// @brief Start from the beginning whenever the source becomes active and enabled.
    bool playOnEnable = false;
    /// @brief Placed at its object's position (3D) instead of flat (2D).
    bool spatial = false;
    /// @brief Spatial only: full volume up to this distance, then it falls as minDistance / distance.
    float minDistance = 1.0f;
    /// @brief Spatial only: beyond this distance the volume stops falling.
    float maxDistance = 500.0f;
    /// @brief Goes on playing while the game's sound is held (AudioSystem::setHeld): the sound of what
    /// covers the game, so its silence does not read as a fault. Going to the background holds it too.
    bool heardWhileHeld = false;

    float volume() const { return volume_; }
    /// @brief Sets the volume, held within 0..1; applies on the next frame at the latest.
    void setVolume(float v);
    float pitch() const { return pitch_; }
    /// @brief Sets the playback speed (> 0; 2 plays twice as fast and an octave up).
    void setPitch(float p);

    /// @brief Plays `clip` from its start (restarts it if already playing).
    void play();
    /// @brief Stops and rewinds.
    void stop();
    /// @brief True from play() until the clip ends (never, when looping) or the source is stopped.
    bool isPlaying() const { return playing_; }
    /// @brief Seconds into the clip.
    float time() const { return static_cast<float>(time_); }

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 8.0f;

protected:
    void onAttach() override;
    void onDetach() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    AudioSystem* system_ = nullptr;
    int index_ = -1;  ///< slot in the system's list
    int voice_ = -1;  ///< output voice, or -1 while only kept in time (or silent)
    AudioClipPtr playingClip_;
    double time_ = 0.0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playing_ = false;
    bool restart_ = false;  ///< play() since the output last heard of it
    bool warned_ = false;
    unsigned long long placedVersion_ = ~0ull;  ///< transform version of placedPosition_
    Vec3 placedPosition_{0};
};

}  // namespace engine
