#pragma once
// What lets a player find their way on a map at night: the few warm lights left burning by its
// landmarks, and the trailhead board at the start with the map of the area painted on it.
#include <string_view>

#include "content/match/MapLayout.hpp"
#include "engine/core/Bitmap.hpp"

namespace engine {
class Font;
}

namespace content {

struct MatchRig;

inline constexpr int kBoardPictureWidth = 512;
inline constexpr int kBoardPictureHeight = 384;

/// The trailhead board's painted face: the map's trails and landmarks seen from above, north up, its
/// landmarks named in `language` and the start marked; no page is shown. Without a font the names are
/// left out. Same layout and language, same pixels.
engine::BitmapPtr paintTrailheadBoard(const MapLayout& layout, int language, const engine::Font* font);

/// Where on the board's picture (pixels, y down) a place on the map is painted.
engine::Vec2 boardPixel(const MapLayout& layout, engine::Vec2 xz);

/// The warm lights and the trailhead board of the match's map.
void addWayfinding(engine::Scene& scene, MatchRig& rig);

}  // namespace content
