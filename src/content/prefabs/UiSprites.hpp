#pragma once
// Interface pictures drawn in code: soft discs, rings and icons, white so widgets can tint them.
#include "engine/core/Bitmap.hpp"

namespace content::sprites {

/// A filled disc with a soft edge.
engine::BitmapPtr disc();
/// A ring with a soft edge; `thickness` as a fraction of the radius.
engine::BitmapPtr ring(float thickness = 0.12f);
/// A rounded rectangle panel.
engine::BitmapPtr roundedPanel();
/// A running figure for the run button.
engine::BitmapPtr runIcon();
/// A flashlight throwing its beam; `crossed` strikes it through (the switch-off state).
engine::BitmapPtr flashlightIcon(bool crossed);
/// A battery standing upright.
engine::BitmapPtr batteryIcon();
/// A door ajar in its frame.
engine::BitmapPtr doorIcon();
/// A closed padlock: what is not unlocked yet.
engine::BitmapPtr lockIcon();
/// A tall thin figure: the brightness calibration's mark.
engine::BitmapPtr calibrationMark();

/// The face of panels and buttons: a dark, worn board (grime, scratches, chipped corners, shadowed
/// edges) in greys for the widget's colour to tint. Drawn in nine slices of kWornSlice each side.
engine::BitmapPtr wornPanel();
/// The thin, scuffed edge drawn over a worn panel, white, sliced the same way.
engine::BitmapPtr wornEdge();
inline constexpr float kWornSlice = 0.25f;
/// A switch's box: a hollow square outline.
engine::BitmapPtr toggleBox();
/// A switch's mark: a check over a faint fill of the box, for the same square.
engine::BitmapPtr toggleMark();

}  // namespace content::sprites
