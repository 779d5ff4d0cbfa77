#pragma once
#include "engine/core/Math.hpp"

namespace engine {

/// @brief What the world's copy onto the window does to the picture. All zero (the default) copies it
/// exactly as drawn; the interface is drawn after and is never graded.
struct PictureGrade {
    float vignette = 0;  ///< darkening toward the corners: the far corner keeps 1 - vignette
    float edge = 0;      ///< darkening of a narrow band along the window's border, 0..1
    float grain = 0;     ///< film grain: each pixel's brightness varies by up to this share, anew every frame
    float fringe = 0;    ///< red and blue pulled apart toward the corners, by this share of the picture there
    Vec2 shift{0};       ///< the picture moved by this share of the window (a shake), its border stretched
    int grainFrame = 0;  ///< the grain's pattern: another for each number, so an effect that counts its own
                         ///< frames draws the same grain in the same frame of a scene, however it was reached
    bool neutral() const { return vignette <= 0 && edge <= 0 && grain <= 0 && fringe <= 0 && shift == Vec2(0); }
};

}  // namespace engine
