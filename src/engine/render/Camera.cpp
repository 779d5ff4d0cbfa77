#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
// The cameras of one engine live on it, so one engine (or test) never sees another's cameras.
struct CameraList {
    std::vector<Camera*> cameras;
};
std::vector<Camera*>* registry() {
    return Engine::hasCurrent() ? &Engine::current().local<CameraList>().cameras : nullptr;
}
}  // namespace

Frustum Frustum::fromMatrix(const Mat4& m) {
    // Gribb and Hartmann: each plane is a sum or difference of the matrix rows.
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
    return f;
}

bool Frustum::intersects(const Bounds& box) const {
    Vec3 c = box.center(), e = box.extents();
    for (const Vec4& p : planes) {
        Vec3 n(p);
        float reach = glm::dot(glm::abs(n), e);
        if (glm::dot(n, c) + p.w < -reach) return false;
    }
    return true;
}

Camera::~Camera() {
    if (list_) std::erase(*list_, this);
}

void Camera::onAttach() {
    list_ = registry();
    if (list_) list_->push_back(this);
}

void Camera::onDetach() {
    if (list_) std::erase(*list_, this);
    list_ = nullptr;
}

Camera* Camera::main() {
    if (std::vector<Camera*>* list = registry())
        for (Camera* c : *list)
            if (c->isMain && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() {
    static const std::vector<Camera*> none;
    const std::vector<Camera*>* list = registry();
    return list ? *list : none;
}

Vec2 Camera::pixelSize() const {
    if (!Engine::hasCurrent()) return {1280, 720};
    Platform& p = Engine::current().platform();
    return {static_cast<float>(std::max(1, p.screenWidth())), static_cast<float>(std::max(1, p.screenHeight()))};
}

float Camera::aspect() const {
    Vec2 s = pixelSize();
    return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The world is left-handed (z forward); GL's eye space looks down -z, so mirror z.
    Mat4 world = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(1e-3f, nearClip);
    float f = std::max(n * 1.001f, farClip);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect(), n, f);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    Vec2 size = pixelSize();
    Vec2 ndc = p / size * 2.0f - 1.0f;
    Mat4 inv = glm::inverse(viewProjection());
    Vec4 a = inv * Vec4(ndc, -1, 1);
    Vec4 b = inv * Vec4(ndc, 1, 1);
    Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
    // Start on the near plane like the picture does, so nothing behind the lens is hit.
    return {pa, glm::normalize(pb - pa)};
}

Vec3 Camera::worldToScreenPoint(Vec3 w) const {
    Vec4 clip = viewProjection() * Vec4(w, 1);
    Vec2 size = pixelSize();
    float depth = glm::dot(w - transform().position(), transform().forward());
    if (std::abs(clip.w) < 1e-6f) return {size * 0.5f, depth};
    Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc * 0.5f + 0.5f) * size, depth};
}

}  // namespace engine
