#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

/// @brief Pixels in memory, rows from the top: RGBA8, or one grey byte a pixel. Textures and sprites
/// are made from these; the renderer uploads each once and the headless backend never needs to.
/// A grey bitmap is for an interface picture whose colour is all in its tint: it holds a quarter of
/// the bytes, here and on the device, and draws as (grey, grey, grey, 1) times the tint.
///
/// A picture whose pixels only the device needs (a texture, a sprite, a full-screen face) is marked
/// deviceOnly by whoever paints it: once a GL device has uploaded it, that device lets go of the copy
/// here and keeps only its own, and the picture keeps its size and channels. Anything worked out from
/// the pixels (a mean colour, a painted card) is worked out before its first draw and kept beside it.
/// Reading the pixels after they are let go (on the processor, or by a second device that never had
/// them) stops the program with a line saying so, rather than reading what is not there.
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;         ///< 4 (RGBA) or 1 (grey)
    bool deviceOnly = false;  ///< the device lets go of the pixels here once it has its own copy

    Bitmap() = default;
    Bitmap(int w, int h, int channelCount = 4)
        : width(w), height(h), channels(channelCount),
          rgba_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channelCount), 255) {}
    bool grey() const { return channels == 1; }
    /// @brief Whether the pixels are all here for the size and channels (never once they are let go).
    bool complete() const {
        return !released_ && width > 0 && height > 0 && (channels == 1 || channels == 4) &&
               rgba_.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels);
    }
    /// @brief True once a device has taken the pixels of a deviceOnly bitmap and this copy is gone.
    bool released() const { return released_; }
    /// @brief The bytes, width * height * channels of them.
    std::vector<std::uint8_t>& rgba() {
        if (released_) [[unlikely]] readAfterRelease();
        return rgba_;
    }
    const std::vector<std::uint8_t>& rgba() const {
        if (released_) [[unlikely]] readAfterRelease();
        return rgba_;
    }
    std::uint8_t* pixel(int x, int y) { return &rgba()[offset(x, y)]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba()[offset(x, y)]; }
    /// @brief For the device, once it holds its own copy of a deviceOnly bitmap: the pixels here go
    /// (their memory with them). The picture itself is unchanged, only where it is kept, hence const.
    void releasePixels() const {
        released_ = true;
        std::vector<std::uint8_t>().swap(rgba_);
    }

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    }
    [[noreturn]] void readAfterRelease() const {
        std::fprintf(stderr,
                     "engine: the pixels of a %dx%d picture were read after the device took them (it is marked "
                     "deviceOnly: work out what is needed from them before its first draw)\n",
                     width, height);
        std::abort();
    }

    mutable std::vector<std::uint8_t> rgba_;
    mutable bool released_ = false;
};
using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace engine
