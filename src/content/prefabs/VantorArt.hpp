#pragma once
// The Vantor's look, drawn in code: its figure for each skin, their textures and glowing parts, the
// full-screen jumpscare faces, and the static pictures of the fear meter and of death.
#include <array>

#include "engine/core/Bitmap.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

namespace content::vantor {

/// Skin indices, as the store keeps them.
enum Skin : int { kDefaultSkin = 0, kPumpkinSkin = 1, kDarkSkin = 2, kSkinCount = 3 };

/// Standing height of the figure, feet at 0, facing +z.
inline constexpr float kHeight = 2.62f;
/// Where the eyes are: the line of sight starts here (figure space).
inline constexpr engine::Vec3 kEyePoint{0.0f, 2.45f, 0.2f};

struct SkinArt {
    engine::MeshPtr body;       ///< the whole figure in one mesh
    engine::BitmapPtr texture;  ///< its atlas: body on the left half, face top right, back of head below
    engine::MeshPtr glow;       ///< what glows in the dark: eyes, a carved face
    engine::Vec3 glowColor{0};
    engine::Vec3 pallor{0};       ///< the body's own faint light: a pale shape far off in the dark
    engine::BitmapPtr jumpscare;  ///< the full-screen face shown at death, 16:9
};

/// One skin's art (a number of no skin gives the default's), made the first time the engine asks for
/// it and shared by its matches from then on (the same pixels every run); with no engine, made afresh.
/// Its pictures are deviceOnly (see engine::Bitmap), as are the two of static.
SkinArt skin(int index);

/// Television snow for the fear meter: a large square of it in grey; the picture shows a moving window.
engine::BitmapPtr staticNoise();
/// The snow's cold cast: its image's colour is multiplied by this.
engine::Vec3 staticNoiseTint();
/// The harsher static of death: torn bands, in grey.
engine::BitmapPtr deathStatic();
/// Death's red cast: its image's colour is multiplied by this.
engine::Vec3 deathStaticTint();

}  // namespace content::vantor
