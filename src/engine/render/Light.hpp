#pragma once
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

class Renderer;

/// @brief The space a spot light lights: a cone from `apex` along the unit `axis`, `halfAngle` radians
/// wide each side, cut off `reach` units out.
struct Beam {
    Vec3 apex, axis;
    float reach, halfAngle;
    /// @brief False only when no point of `box` can be in the beam (tested on the box's bounding sphere).
    bool touches(const Bounds& box) const;
};

/// @brief A light in the world. Directional: the dim moon, shining along the object's forward. Spot: the
/// flashlight, a cone along forward. Point: the thunder flash, all around.
///
/// setEnabled(false) switches it off. The renderer uses the first few of each kind that are on.
class Light : public Component {
public:
    enum class Type { Directional, Spot, Point };
    Type type = Type::Point;
    Vec3 color{1, 1, 1};
    /// @brief Brightness multiplier; the flashlight runs about 3 (a dying battery) to 10 (a fresh one).
    float intensity = 1;
    /// @brief Distance at which a point light has faded to nothing; what a spot reaches follows from it (spotReach).
    float range = 10;
    /// @brief Full cone angle of a spot light, degrees.
    float spotAngle = 30;
    /// @brief A spot light throws shadows at quality level 2 (only the first one that asks).
    bool castsShadows = true;
    /// @brief Spot lights: the intensity of a full beam. Below it the beam dims faster than the
    /// intensity, warms towards dimColor and reaches less far, as a battery running down does.
    float fullIntensity = 10;
    Vec3 dimColor{1.0f, 0.58f, 0.26f};

    /// @brief Spot lights: the beam's colour times brightness, in the shader's units.
    Vec3 spotRadiance() const;
    /// @brief Spot lights: how far the beam reaches at this intensity (a full beam three tenths past `range`).
    float spotReach() const;

    Light() = default;
    explicit Light(Type t) : type(t) {}
    ~Light() override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class Renderer;
    Renderer* renderer_ = nullptr;
};

}  // namespace engine
