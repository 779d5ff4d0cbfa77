#pragma once
#include "engine/core/Ref.hpp"

namespace engine {

class SceneObject;
class Transform;

/// @brief Anything attached to a scene object: behaviours, colliders, renderers, audio sources, widgets.
///
/// A component belongs to exactly one object and dies with it. The hooks below are called by the engine;
/// onEnable/onDisable follow "active and enabled" and are held back while a scene is still being built,
/// so a builder can set a component's fields before it wakes up. Hold one that may die first as a
/// Ref<T>: it reads as empty once the component is destroyed.
class Component : public virtual Tracked {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// @brief Enabled, and its object is shown in the hierarchy.
    bool isActiveAndEnabled() const;

protected:
    Component() = default;
    /// @brief Right after the component is added to its object (register with a subsystem here).
    virtual void onAttach() {}
    /// @brief Right before the component is destroyed (unregister here).
    virtual void onDetach() {}
    /// @brief The component became active and enabled (scene live).
    virtual void onEnable() {}
    /// @brief The component stopped being active and enabled (scene live).
    virtual void onDisable() {}

private:
    friend class SceneObject;
    friend class SceneManager;
    void notifyActive(bool nowActive);

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool notifiedActive_ = false;
};

}  // namespace engine
