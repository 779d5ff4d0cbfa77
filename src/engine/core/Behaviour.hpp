#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Sequence.hpp"

namespace engine {

class Collider;

/// @brief A component with game logic, called by the engine every frame.
///
/// Order within a frame: create() once before the behaviour's first update (for a loaded scene, all
/// creations run first, in the order the scene builder added the behaviours); then every update();
/// then the timed sequences that are due; then every lateUpdate(). Only behaviours that are enabled
/// and whose object is shown are called.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    /// @brief The creation step: runs once, before the first update().
    virtual void create() {}
    /// @brief The per-frame step.
    virtual void update() {}
    /// @brief The late per-frame step, after every update() and the due sequences.
    virtual void lateUpdate() {}
    /// @brief A collider entered a trigger volume on this behaviour's object.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    /// @brief The app went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    /// @brief Starts a timed sequence owned by this behaviour; its first step runs before this returns.
    void startSequence(Sequence seq);
    /// @brief Stops every timed sequence of this behaviour.
    void stopAllSequences();
    std::size_t runningSequences() const { return sequences_.size(); }

    bool created() const { return created_; }

private:
    friend class Scheduler;
    friend class SceneManager;
    void forgetSequence(Sequence::Handle h) {
        auto it = std::find(sequences_.begin(), sequences_.end(), h);
        if (it != sequences_.end()) {
            *it = sequences_.back();
            sequences_.pop_back();
        }
    }

    std::vector<Sequence::Handle> sequences_;
    bool created_ = false;
    bool registered_ = false;
};

}  // namespace engine
