#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// @brief Pixels in memory, RGBA8, rows from the top. Textures and sprites are made from these; the
/// renderer uploads each once and the headless backend never needs to.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255) {}
    std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
};
using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace engine
