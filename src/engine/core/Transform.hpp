#pragma once
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class SceneObject;

enum class Space { Self, World };

/// @brief Position, rotation and scale of a scene object, relative to its parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    /// @brief Local rotation from Euler angles in degrees.
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    /// @brief World scale, ignoring any shear from rotated, non-uniformly scaled parents.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    /// @brief Turns so that forward points at `target` and up is as close to `worldUp` as it can be.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));
    /// @brief Rotates by `degrees` about `axis`, given in local (Self) or world coordinates.
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void translate(Vec3 delta) { setPosition(position() + delta); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
    Vec3 inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    /// @brief Re-parents; with keepWorld the object stays where it is in the world.
    void setParent(Transform* parent, bool keepWorld = true);

    /// @brief Bumped on every change of this transform or an ancestor; lets systems skip unchanged ones.
    unsigned long long version() const { return version_; }
    /// @brief Bumped on every change of any transform; lets systems skip a scan when nothing moved.
    static unsigned long long changeCount() { return changeCount_; }

private:
    void markDirty();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    mutable Mat4 world_{1};
    mutable bool dirty_ = true;
    unsigned long long version_ = 0;
    inline static unsigned long long changeCount_ = 0;
};

}  // namespace engine
