#include "engine/render/Mipmaps.hpp"

#include <algorithm>

namespace engine {

Bitmap halveBitmap(const Bitmap& src) {
    const int n = src.grey() ? 1 : 4;
    Bitmap out(std::max(1, src.width / 2), std::max(1, src.height / 2), n);
    // A bitmap missing pixels halves into a blank one; pixels a device took are read below, which
    // stops the program with a line saying so.
    if (!src.complete() && !src.released()) return out;
    for (int y = 0; y < out.height; ++y) {
        const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
        std::uint8_t* d = out.pixel(0, y);
        for (int x = 0; x < out.width; ++x, d += n) {
            const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            const std::uint8_t *a = src.pixel(x0, y0), *b = src.pixel(x1, y0), *c = src.pixel(x0, y1), *e = src.pixel(x1, y1);
            for (int k = 0; k < n; ++k) d[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + e[k] + 2) / 4);
        }
    }
    return out;
}

}  // namespace engine
