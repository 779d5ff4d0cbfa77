#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Bitmap.hpp"

namespace content {

/// Tileable fractal value noise in 0..1 at (x, y) of a square of `period` pixels; same seed, same noise.
float tileNoise(float x, float y, int period, int cells, std::uint32_t seed, int octaves = 4);

/// Runs `run` over rows 0..rows in bands, a few at once on other threads where the build has threads
/// (the phone build runs them all in turn). For pictures whose every row is worked out from its own
/// position alone, so the picture is the same whichever thread paints a row. Every band but the last
/// starts and ends on a multiple of `align` rows.
void inBands(int rows, const std::function<void(int from, int to)>& run, int align = 1);

/// Procedural textures, square, tileable, made from fixed seeds (same pixels every run). They are
/// deviceOnly (see engine::Bitmap): what is wanted from their pixels is read before their first draw.
engine::BitmapPtr makeNoiseTexture(int size = 128, std::uint32_t seed = 1);
engine::BitmapPtr makeBarkTexture(int size = 128, std::uint32_t seed = 2);
engine::BitmapPtr makeGrassTexture(int size = 256, std::uint32_t seed = 3);
engine::BitmapPtr makePlanksTexture(int size = 256, std::uint32_t seed = 4);
engine::BitmapPtr makeSandTexture(int size = 256, std::uint32_t seed = 5);
engine::BitmapPtr makeStoneTexture(int size = 128, std::uint32_t seed = 6);
engine::BitmapPtr makeDirtTexture(int size = 256, std::uint32_t seed = 7);
/// Pine needles for tree crowns.
engine::BitmapPtr makeNeedlesTexture(int size = 128, std::uint32_t seed = 8);
/// Straw of hay bales and a scarecrow's stuffing.
engine::BitmapPtr makeHayTexture(int size = 128, std::uint32_t seed = 9);
/// Corn leaves and stalks.
engine::BitmapPtr makeCornTexture(int size = 128, std::uint32_t seed = 10);
/// Rusted paint: wrecked cars, tractors, the gas pumps.
engine::BitmapPtr makeRustTexture(int size = 128, std::uint32_t seed = 11);

/// One of the painters above.
using TexturePainter = engine::BitmapPtr (*)(int size, std::uint32_t seed);
/// The picture `paint(size, seed)` makes, painted once per engine while anyone holds it: two materials
/// (the cabin's planks and its door) asking for the same picture get the very same one, held and
/// uploaded once. Only for pictures nobody reads on the processor after painting (the device takes
/// their pixels at the first draw). Without an engine, a fresh picture each call.
engine::BitmapPtr sharedTexture(TexturePainter paint, int size, std::uint32_t seed);

}  // namespace content
