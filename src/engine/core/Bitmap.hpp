#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// @brief Pixels in memory, rows from the top: RGBA8, or one grey byte a pixel. Textures and sprites
/// are made from these; the renderer uploads each once and the headless backend never needs to.
/// A grey bitmap is for an interface picture whose colour is all in its tint: it holds a quarter of
/// the bytes, here and on the device, and draws as (grey, grey, grey, 1) times the tint.
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;                ///< 4 (RGBA) or 1 (grey)
    std::vector<std::uint8_t> rgba;  ///< width * height * channels bytes

    Bitmap() = default;
    Bitmap(int w, int h, int channelCount = 4)
        : width(w), height(h), channels(channelCount),
          rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channelCount), 255) {}
    bool grey() const { return channels == 1; }
    /// @brief Whether the pixels are all there for the size and channels.
    bool complete() const {
        return width > 0 && height > 0 && (channels == 1 || channels == 4) &&
               rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
    }
    std::uint8_t* pixel(int x, int y) { return &rgba[offset(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[offset(x, y)]; }

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    }
};
using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace engine
