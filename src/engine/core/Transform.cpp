/*
 * Keeps a tree of local positions, rotations and scales and works out world values on demand.
 * Local setters mark the whole subtree stale, and the next matrix read rebuilds it, ancestors
 * first. World setters convert into the parent's space and go through the local ones. World
 * rotation and scale are not cached: each call walks up the parents.
 */
#include "engine/core/Transform.hpp"

#include <algorithm>

namespace engine {

void Transform::markDirty() {
    dirty_ = true;
    ++version_;
    ++changeCount_;
    // Goes on even into children already dirty, since their versions must rise with this change
    // too.
    for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(Vec3 p) {
    // With an unrotated parent at x = 10 and scale 2, world x = 14 becomes local x = 2.
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1)) : p);
}

void Transform::setRotation(Quat q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // A target at our own position gives no direction, so the rotation stays.
    if (glm::length(dir) < 1e-8f) return;
    setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // Read before parent_ changes, because all three are computed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 2 under a parent of scale 4 gives 0.5; the floor avoids dividing by zero.
        // Written directly, so it relies on the setters below to mark the subtree dirty.
        localScale_ = worldScale / glm::max(parentScale, Vec3(1e-8f));
        setRotation(worldRot);
        setPosition(worldPos);
    } else {
        markDirty();
    }
}

}  // namespace engine
