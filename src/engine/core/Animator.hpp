#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"

namespace engine {

/// @brief Drives procedural animation clips from boolean parameters, at a playback speed.
///
/// A state is picked each frame: the first state (in the order added) whose condition holds over the
/// parameters. Its clip advances by frame time × speed; the clip's events fire as normalised time
/// passes them (a footfall, say), and its pose callback places the rig.
class Animator : public Behaviour {
public:
    struct Clip {
        float length = 1.0f;  ///< seconds at speed 1
        bool loop = true;
        /// Normalised times in (0, 1] at which `onEvent` is called with the event's name.
        std::vector<std::pair<float, std::string>> events;
        /// Places the rig at normalised time t (0..1) with blend weight w (0..1).
        std::function<void(float t, float w)> pose;
    };
    using Condition = std::function<bool(const Animator&)>;

    /// @brief Adds a state; states are tried in the order added, the last should be a catch-all.
    void addState(std::string name, Clip clip, Condition when);
    /// @brief Called with an event's name whenever a playing clip passes it.
    std::function<void(std::string_view event)> onEvent;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// @brief Playback speed; 1 is normal, 0 freezes the animation.
    float speed = 1.0f;

    const std::string& currentState() const;
    float normalizedTime() const { return time_; }

    void update() override;

private:
    struct State {
        std::string name;
        Clip clip;
        Condition when;
    };
    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<State> states_;
    int current_ = -1;
    float time_ = 0.0f;
    float blend_ = 1.0f;
};

}  // namespace engine
