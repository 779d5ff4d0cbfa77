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

}  // namespace content::sprites
