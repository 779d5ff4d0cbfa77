#pragma once
// The menu's painted pictures: the title's lettering and a view of each map at night. All are made
// once per engine, the first time they are asked for, and kept with it.
#include <string_view>

#include "engine/core/Bitmap.hpp"

namespace engine {
class Font;
}

namespace content::menu {

/// The size of the lettering's picture for a line at `pixelSize`, with room for its drips.
struct LetteringSize {
    int width = 0, height = 0;
    float baseline = 0;  ///< pixels from the top
};
LetteringSize letteringSize(const engine::Font& font, std::string_view text, float pixelSize);

/// A painted line of lettering and where its line of text sits in it (pixels from the top), so it can
/// be placed where the plain line would stand.
struct Lettering {
    engine::BitmapPtr picture;
    float lineCentre = 0;
};
/// `text` in a distressed display lettering drawn over the font's own outlines: pitted, cracked and
/// bleeding at its feet, bone-pale above and dark red below, over a red shadow. Empty without a font.
Lettering paintLettering(const engine::Font* font, std::string_view text, float pixelSize);

/// The game's title so, drawn with the interface's font; an empty picture when no font could be read.
const Lettering& titleLettering();
/// The pixel size the title is drawn at.
inline constexpr float kTitlePixels = 190.0f;

/// The pictures of the maps: 0 forest, 1 desert, 2 farm (4:3, night, painted in code).
inline constexpr int kMapPictures = 3;
engine::BitmapPtr mapPicture(int map);
inline constexpr int kMapPictureWidth = 480, kMapPictureHeight = 360;

/// The picture of a map by its scene's build index; null for any other scene.
engine::BitmapPtr mapPictureForScene(int buildIndex);

}  // namespace content::menu
