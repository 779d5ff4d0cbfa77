#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace engine {

/// @brief The scene's sky, fog and ambient light. The renderer uses the first shown one; without one it
/// uses these defaults (a moonless night).
class RenderSettings : public Component {
public:
    /// @brief Sky colour straight up and at the horizon.
    Vec3 skyTop{0.004f, 0.006f, 0.014f};
    Vec3 skyHorizon{0.022f, 0.027f, 0.038f};
    /// @brief What the land fades into with distance, and the sky below the horizon. Unset, the horizon's
    /// colour: far shapes melt into the sky. Darker than the horizon, they stand against it as
    /// silhouettes, and the far field is this haze rather than black.
    std::optional<Vec3> haze;
    /// @brief Exponential fog: visibility = exp(-density * distance).
    float fogDensity = 0.045f;
    bool fog = true;
    /// @brief Linear fog instead, where fogEnd > fogStart >= 0: untouched nearer than fogStart, wholly fog
    /// at fogEnd, which is then also where drawing stops (rain keeps the exponential density).
    float fogStart = 0, fogEnd = 0;
    bool linearFog() const { return fog && fogStart >= 0 && fogEnd > fogStart; }
    /// @brief Light that reaches everything from everywhere.
    Vec3 ambientColor{0.022f, 0.026f, 0.038f};
    /// @brief Faint stars in the sky (0 = none).
    float starDensity = 0.5f;

    Vec3 fogColor() const { return haze.value_or(skyHorizon); }
    /// @brief Share of an object's colour the fog leaves at the point past which nothing is drawn.
    static constexpr float kFogCullShare = 0.03f;
    /// @brief Distance at which the fog leaves kFogCullShare of an object's colour; the renderer draws
    /// nothing beyond it and fades the last stretch to the fog colour so nothing pops. Unbounded
    /// (the largest float) without fog.
    static float fogReach(float fogDensity);

    ~RenderSettings() override;
    /// @brief The one in use: the first shown, enabled one, or null.
    static RenderSettings* active();

protected:
    void onAttach() override;
    void onDetach() override;

private:
    std::vector<RenderSettings*>* list_ = nullptr;
};

}  // namespace engine
