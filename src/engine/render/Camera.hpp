#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

/// @brief A half-line from `origin` along `direction` (unit length).
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

/// @brief Six planes (left, right, bottom, top, near, far) facing inward: ax + by + cz + d >= 0 inside.
struct Frustum {
    std::array<Vec4, 6> planes{};
    /// @brief The frustum of a view-projection matrix (GL clip space).
    static Frustum fromMatrix(const Mat4& viewProjection);
    /// @brief False only when the box lies wholly outside one plane (conservative).
    bool intersects(const Bounds& box) const;
};

/// @brief A view into the world; the main camera is the one the player looks through.
///
/// The matrices follow the window's aspect, so they work the same with or without a display.
class Camera : public Component {
public:
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClip = 0.1f;
    float farClip = 200;
    bool isMain = true;
    /// @brief Colour of the frame before anything is drawn (the sky covers it for a main camera).
    Vec4 clearColor{0, 0, 0, 1};

    /// @brief The first shown, enabled camera marked main, or null.
    static Camera* main();
    /// @brief Every camera of the current engine (shown or not), oldest first.
    static const std::vector<Camera*>& all();

    /// @brief Window size in pixels this camera renders to (the platform's screen).
    Vec2 pixelSize() const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
    Frustum frustum() const { return Frustum::fromMatrix(viewProjection()); }

    /// @brief The ray from the camera through a window point given in pixels from the bottom-left corner.
    Ray screenPointToRay(Vec2 pixelsFromBottomLeft) const;
    /// @brief A world point as window pixels from the bottom-left (x, y) and its depth in front of the
    /// camera (z, world units; negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;

    ~Camera() override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    /// The list of the engine this camera was made under (it outlives every scene of that engine).
    std::vector<Camera*>* list_ = nullptr;
};

}  // namespace engine
