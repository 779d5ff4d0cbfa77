/*
 * Paints a 64 x 64 white disc on first use and hands that same shared bitmap to every caller.
 */
#include "engine/ads/AdArt.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace engine::adart {

BitmapPtr softDisc() {
    static const BitmapPtr disc = [] {
        auto b = std::make_shared<Bitmap>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float d = std::hypot(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32);
                std::uint8_t* p = b->pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                // Opaque up to 30 pixels from the centre, clear from 31; at 30.5 alpha is 127.5,
                // rounded to 128.
                p[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(31.0f - d, 0.0f, 1.0f)));
            }
        return BitmapPtr(b);
    }();
    return disc;
}

}  // namespace engine::adart
