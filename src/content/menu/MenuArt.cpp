/*
 * Paints the menu's title lettering and three night views pixel by pixel on the CPU, using
 * distance formulas, noise and a hash with fixed seeds. The lettering gathers coverage masks in a
 * set order: letters, then wear, then drips, then a blurred shadow, and only at the end turns them
 * into colour and alpha. A map view starts with a sky that overwrites the whole canvas, lays its
 * shapes from far to near, and closes with mist and darkened edges. The public getters sit on top,
 * keeping finished pictures in a cache held by the current engine, so later calls return the same
 * picture.
 */
#include "content/menu/MenuArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "content/render/Textures.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "state/Vocabulary.hpp"

namespace content::menu {

namespace {

using engine::Vec2;
using engine::Vec3;

// Scrambles an integer into a repeatable fraction. Only the low 24 bits are kept and divided by
// 2^24, so the result can be 0 but never reaches 1. The unsigned multiplications are meant to
// wrap.
float hash01(std::uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return static_cast<float>(n & 0xffffffu) / static_cast<float>(0x1000000);
}
// Eases from 0 at `a` to 1 at `b`, flat at both ends; `a` and `b` must differ or the division
// fails. Halfway gives 0.5, a quarter of the way 0.0625 * 2.5 = 0.156.
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
// Signed distance from `p` to a thick line with round ends: negative inside, zero on the outline.
// The clamp holds the nearest point between `a` and `b`, which must not coincide, since their
// squared distance is the divisor.
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float t = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - r;
}
// Adding 0.5 before the cast rounds instead of truncating, and the clamp comes first because
// casting an out-of-range float to a byte is undefined.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// ---- The lettering ------------------------------------------------------------------------------

struct Coverage {
    int w = 0, h = 0;
    std::vector<float> v;
    // Reads beyond the edge give 0, which lets the blur and the shifted shadow run past the border
    // without tests of their own. `ref` has no such check, so its callers clip their loops first.
    float at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : v[static_cast<std::size_t>(y * w + x)]; }
    float& ref(int x, int y) { return v[static_cast<std::size_t>(y * w + x)]; }
};

// Reads the glyph between its pixels by bilinear blending. Pixel centres lie at half coordinates,
// so x = 0.5 returns column 0 exactly and x = 1.0 is an even mix of columns 0 and 1. Pixels
// outside the glyph count as 0, which fades its border softly.
float sampleGlyph(const engine::Font::GlyphImage& g, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto px = [&](int ix, int iy) {
        if (ix < 0 || iy < 0 || ix >= g.width || iy >= g.height) return 0.0f;
        return static_cast<float>(g.pixels[static_cast<std::size_t>(iy * g.width + ix)]) / 255.0f;
    };
    const float top = px(x0, y0) + (px(x0 + 1, y0) - px(x0, y0)) * tx;
    const float bottom = px(x0, y0 + 1) + (px(x0 + 1, y0 + 1) - px(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// A box blur, once across and once down: the shadow under the letters.
Coverage blurred(const Coverage& c, int r) {
    Coverage across{c.w, c.h, std::vector<float>(c.v.size(), 0.0f)}, out = across;
    // The divisor is the full window even at the border, where the missing neighbours read as 0,
    // so the blur fades out there. For r = 2 each pixel is a fifth of the sum of five.
    const float norm = 1.0f / static_cast<float>(2 * r + 1);
    for (int y = 0; y < c.h; ++y) {
        float sum = 0;
        for (int x = -r; x <= r; ++x) sum += c.at(x, y);
        for (int x = 0; x < c.w; ++x) {
            across.ref(x, y) = sum * norm;
            // Slides the window instead of summing it again: the column about to enter is added
            // and the one leaving is subtracted, so the cost per pixel doesn't grow with `r`. This
            // must follow the write above, which needs the window centred on x.
            sum += c.at(x + r + 1, y) - c.at(x - r, y);
        }
    }
    for (int x = 0; x < c.w; ++x) {
        float sum = 0;
        for (int y = -r; y <= r; ++y) sum += across.at(x, y);
        for (int y = 0; y < c.h; ++y) {
            out.ref(x, y) = sum * norm;
            sum += across.at(x, y + r + 1) - across.at(x, y - r);
        }
    }
    return out;
}

}  // namespace

LetteringSize letteringSize(const engine::Font& font, std::string_view text, float px) {
    const float pad = px * 0.16f;
    LetteringSize s;
    // The padding on both sides leaves room for the tilt and thickening of the outer letters.
    // `paintLettering` starts its pen at the same `px * 0.16f`, so the two must change together.
    s.width = static_cast<int>(std::ceil(font.measure(text, px) + 2 * pad));
    s.baseline = pad + font.ascent(px);
    // Below the baseline: the font's descent and room for the longest drip.
    s.height = static_cast<int>(std::ceil(s.baseline - font.descent(px) + px * 0.3f));
    return s;
}

Lettering paintLettering(const engine::Font* font, std::string_view text, float px) {
    if (!font || !font->loaded() || text.empty()) return {};
    const LetteringSize size = letteringSize(*font, text, px);
    const float pad = px * 0.16f;
    Coverage ink{size.width, size.height, std::vector<float>(static_cast<std::size_t>(size.width * size.height), 0.0f)};

    // Each letter set a little off its neighbours, as if cut and stuck by hand, and heavier than the font.
    float pen = pad;
    // -1 marks that there is no letter before this one, so the first gets no kerning.
    int prev = -1;
    std::uint32_t index = 0;
    // These start the wrong way round, top at the bottom edge and bottom at 0, so the first solid
    // pixel narrows them. If no pixel is solid they stay crossed, which the test after the loop
    // catches.
    float inkTop = static_cast<float>(size.height), inkBottom = 0;
    for (char32_t cp : engine::decodeUtf8(text)) {
        const int glyph = font->glyphIndex(cp);
        if (prev >= 0) pen += font->kerning(prev, glyph, px);
        prev = glyph;
        const engine::Font::GlyphImage g = font->rasterize(glyph, px);
        // The hash is centred on 0, giving a tilt of at most 0.045 radians (about 2.6 degrees)
        // either way. Each letter takes its own inputs from `index`, so a repeated letter is set
        // differently, yet the same on each run.
        const float angle = (hash01(index * 7 + 1) - 0.5f) * 0.09f;
        const float lift = (hash01(index * 7 + 2) - 0.5f) * px * 0.05f;
        ++index;
        const float ox = pen + static_cast<float>(g.xOffset), oy = size.baseline + static_cast<float>(g.yOffset) + lift;
        const Vec2 centre(ox + static_cast<float>(g.width) * 0.5f, oy + static_cast<float>(g.height) * 0.5f);
        const float c = std::cos(angle), s = std::sin(angle), bold = px * 0.018f;
        // Widens the loop beyond the glyph's own box, because rotation and thickening push ink
        // outside it. At 190 pixels this is 15 + 2 = 17 pixels a side.
        const int margin = static_cast<int>(px * 0.08f) + 2;
        for (int y = std::max(0, static_cast<int>(oy) - margin); y < std::min(size.height, static_cast<int>(oy) + g.height + margin); ++y)
            for (int x = std::max(0, static_cast<int>(ox) - margin); x < std::min(size.width, static_cast<int>(ox) + g.width + margin); ++x) {
                const Vec2 d = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre;
                // Goes backwards from picture to glyph: the pixel is rotated by the opposite angle
                // about the glyph's centre, then measured from its corner. Working from the
                // destination leaves no holes, as rotating the glyph's pixels forwards could.
                const Vec2 q = Vec2(c * d.x + s * d.y, -s * d.x + c * d.y) + centre - Vec2(ox, oy);
                float cover = sampleGlyph(g, q.x, q.y);
                // Thickens the strokes by taking the strongest of five samples, the point itself
                // and four shifted by `bold`. At 190 pixels the shift is 3.42 pixels.
                for (Vec2 o : {Vec2(bold, 0), Vec2(-bold, 0), Vec2(0, bold), Vec2(0, -bold)})
                    cover = std::max(cover, sampleGlyph(g, q.x + o.x, q.y + o.y));
                float& dst = ink.ref(x, y);
                // The maximum, not a sum or an overwrite: the widened boxes of neighbouring
                // letters overlap, and the empty part of one must not erase the ink of the other.
                dst = std::max(dst, cover);
                // Only pixels more than half covered set the extent, so faint fringes don't move
                // the cracks, the stain or the search for drips, which are all placed from these
                // two values.
                if (cover > 0.5f) {
                    inkTop = std::min(inkTop, static_cast<float>(y));
                    inkBottom = std::max(inkBottom, static_cast<float>(y));
                }
            }
        pen += font->advance(glyph, px);
    }
    // Text without solid ink, such as spaces alone, ends here. It also keeps the ink height above
    // zero for the stain, which divides by it.
    if (inkBottom <= inkTop) return {};

    // Worn: the edges eaten unevenly, pits through the strokes and two cracks across the whole word.
    const int period = 512;
    // The cracks sit 36% and 71% of the way down the ink, so they follow the letters rather than
    // the padded picture.
    const float crackA = inkTop + (inkBottom - inkTop) * 0.36f, crackB = inkTop + (inkBottom - inkTop) * 0.71f;
    // Where each crack crosses each column.
    std::vector<std::array<float, 2>> cracks(static_cast<std::size_t>(size.width));
    for (int x = 0; x < size.width; ++x)
        for (int k = 0; k < 2; ++k) {
            const float cy = k == 0 ? crackA : crackB;
            // The noise is read along the crack's resting height, so the offset depends on the
            // column alone and is worked out once, not again for each pixel below.
            cracks[static_cast<std::size_t>(x)][static_cast<std::size_t>(k)] =
                cy + (tileNoise(static_cast<float>(x), cy, period, 20, 73, 3) - 0.5f) * px * 0.14f;
        }
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            float& v = ink.ref(x, y);
            // Wear acts only where there is already ink, so the noise can't raise specks in the
            // empty background.
            if (v <= 0) continue;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float edge = (tileNoise(fx, fy, period, 48, 71, 2) - 0.5f) * 0.9f;
            const float pit = smooth(0.64f, 0.74f, tileNoise(fx, fy, period, 28, 72, 3));
            float crack = 1.0f;
            // Ink within 0.6 pixels of a crack's line vanishes, and from 1.8 pixels away it is
            // untouched. The minimum keeps the stronger cut where both cracks come near.
            for (float line : cracks[static_cast<std::size_t>(x)]) crack = std::min(crack, smooth(0.6f, 1.8f, std::abs(fy - line)));
            // Sharpens the coverage around a threshold that the edge noise moves. With `edge` at
            // 0, 0.3 becomes 0, 0.5 stays and 0.7 becomes 1; with `edge` at 0.3 the midpoint drops
            // to 0.35 and the stroke swells. The pits and cracks then multiply in, so they can cut
            // through solid ink as well.
            v = std::clamp((v - 0.5f + edge * 0.5f) * 2.5f + 0.5f, 0.0f, 1.0f) * (1.0f - pit) * crack;
        }

    // Bleeding at its feet: thin runs from the bottoms of the strokes, each ending in a drop.
    Coverage drips{size.width, size.height, std::vector<float>(ink.v.size(), 0.0f)};
    const int cell = std::max(4, static_cast<int>(px * 0.035f));
    for (int cx = 0; cx + cell <= size.width; cx += cell) {
        const auto k = static_cast<std::uint32_t>(cx / cell);
        // About 22% of the cells pass and get a run, if they also find a foot. Cells are 6 pixels
        // wide at a size of 190, which keeps the centres of two runs at least that far apart.
        if (hash01(k * 13 + 5) > 0.22f) continue;
        const int x = cx + cell / 2;
        int foot = -1;
        // Searches upwards from the lowest ink, so the first hit is the bottom edge of the lowest
        // stroke in this column. A column without solid ink leaves `foot` at -1.
        for (int y = static_cast<int>(inkBottom); y >= static_cast<int>(inkTop); --y)
            if (ink.at(x, y) > 0.6f) {
                foot = y;
                break;
            }
        if (foot < 0 || static_cast<float>(foot) < inkBottom - px * 0.12f) continue;  // only from the letters' feet
        // At 190 pixels a run is 9.5 to 47.5 long, and its half width is 3.66.
        const float length = px * (0.05f + 0.2f * hash01(k * 13 + 6)), width = px * 0.014f + 1.0f;
        // Starts 2 pixels above the foot, so the run overlaps the stroke and no gap shows between
        // them.
        const Vec2 a(static_cast<float>(x), static_cast<float>(foot) - 2), b(static_cast<float>(x), static_cast<float>(foot) + length);
        // The box must hold the drop, whose radius is 1.8 widths, and its soft edge. For a width
        // of 3.66 the radius is 6.6 and the box reaches 11.
        const int r = static_cast<int>(width * 2.5f) + 2;
        for (int y = std::max(0, foot - 2); y < std::min(size.height, static_cast<int>(b.y) + r); ++y)
            for (int xx = std::max(0, x - r); xx < std::min(size.width, x + r + 1); ++xx) {
                const Vec2 p(static_cast<float>(xx) + 0.5f, static_cast<float>(y) + 0.5f);
                const float t = std::clamp((p.y - a.y) / (b.y - a.y), 0.0f, 1.0f);
                // Narrows the run on its way down to 55% of its width, from 3.66 to about 2.0,
                // before the wider drop.
                const float run = capsule(p, a, b, width * (1.0f - 0.45f * t));
                const float drop = glm::length(p - b) - width * 1.8f;
                float& dst = drips.ref(xx, y);
                // Joins run and drop by taking the nearer outline, then turns distance into
                // coverage over one pixel: 0.5 inside is full, 0.5 outside is none. Overlapping
                // runs keep the stronger value.
                dst = std::max(dst, std::clamp(0.5f - std::min(run, drop), 0.0f, 1.0f));
            }
    }

    // The shadow is cast by letters and runs together, so they are merged before the blur.
    Coverage all{size.width, size.height, ink.v};
    for (std::size_t i = 0; i < all.v.size(); ++i) all.v[i] = std::max(all.v[i], drips.v[i]);
    const int shadowShift = std::max(2, static_cast<int>(px * 0.025f));
    const Coverage shadow = blurred(all, std::max(2, static_cast<int>(px * 0.04f)));

    auto bmp = std::make_shared<engine::Bitmap>(size.width, size.height);
    std::fill(bmp->rgba().begin(), bmp->rgba().end(), std::uint8_t{0});
    const Vec3 bone(0.87f, 0.82f, 0.72f), blood(0.56f, 0.05f, 0.04f), dried(0.36f, 0.02f, 0.02f);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const float letter = ink.at(x, y), run = drips.at(x, y);
            // Reading from rows higher up moves the shadow down, by 4 pixels at a size of 190.
            const float back = shadow.at(x, y - shadowShift) * 0.8f;
            if (letter <= 0 && run <= 0 && back <= 0) continue;  // the bitmap starts clear
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Pale above, stained towards the feet, with grime across it.
            const float stain = smooth(0.35f, 1.05f, (fy - inkTop) / (inkBottom - inkTop));
            Vec3 col = glm::mix(bone, blood, stain) * (0.8f + 0.25f * tileNoise(fx, fy, period, 12, 74, 3));
            // Only the part of a run not covered by its letter takes the dried colour, so the
            // overlap at the foot leaves no dark patch on the stroke.
            col = glm::mix(col, dried, run * (1.0f - letter));
            const float front = std::max(letter, run);
            // The front over its shadow (a deep red-black), alpha blended.
            const float a = front + back * (1.0f - front);
            const Vec3 shade(0.12f, 0.0f, 0.0f);
            const Vec3 rgb = a > 0 ? (col * front + shade * back * (1.0f - front)) / a : Vec3(0);
            auto* p = bmp->pixel(x, y);
            p[0] = byte(rgb.r);
            p[1] = byte(rgb.g);
            p[2] = byte(rgb.b);
            p[3] = byte(a);
        }
    bmp->deviceOnly = true;
    // Halfway between the ascent and descent lines. The room for drips is left out, or the words
    // would sit too high when placed by this value.
    return {bmp, (size.baseline - font->ascent(px) + size.baseline - font->descent(px)) * 0.5f};
}

// ---- The maps -----------------------------------------------------------------------------------

namespace {

constexpr int kW = kMapPictureWidth, kH = kMapPictureHeight;

struct Picture {
    std::vector<Vec3> px = std::vector<Vec3>(static_cast<std::size_t>(kW * kH));
    Vec3& at(int x, int y) { return px[static_cast<std::size_t>(y * kW + x)]; }
    // Lays a shape over the picture: `inside` gives its coverage at a pixel (rows from the top).
    // `box` (x0, y0, x1, y1) bounds the shape, so a small one costs only its own pixels. One function
    // for every shape, not one per shape: the phone's download carries each copy.
    void lay(Vec3 color, const std::function<float(float, float)>& inside, engine::Vec4 box = engine::Vec4(0, 0, kW, kH)) {
        const int x0 = std::max(0, static_cast<int>(box.x)), y0 = std::max(0, static_cast<int>(box.y));
        const int x1 = std::min(kW, static_cast<int>(std::ceil(box.z))), y1 = std::min(kH, static_cast<int>(std::ceil(box.w)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const float c = inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                if (c > 0) at(x, y) = glm::mix(at(x, y), color, std::min(c, 1.0f));
            }
    }
};

// Turns a signed distance into coverage with an edge one pixel wide: -0.5 or less is full, 0 is
// half, 0.5 or more is none. The shapes below combine distances first, min to join and max to
// intersect, and pass the result here.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// The night every map shares: a sky darkening upwards, stars, the moon in its halo.
void night(Picture& p, Vec3 horizon, float horizonY, Vec2 moon) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float t = std::clamp(fy / horizonY, 0.0f, 1.0f);
            // Squaring keeps the upper sky dark for longer: halfway to the horizon only a quarter
            // of its colour is mixed in.
            Vec3 c = glm::mix(Vec3(0.012f, 0.015f, 0.035f), horizon, t * t);
            const float d = glm::length(Vec2(fx, fy) - moon);
            c += Vec3(0.2f, 0.22f, 0.27f) * std::exp(-d / 34.0f) * 0.6f;
            // One number for each 3 by 3 block. A row holds 160 blocks, fewer than 977, so no two
            // blocks share a number. Only a block's middle pixel can light up, which keeps stars
            // one pixel large and never side by side.
            const auto cellId = static_cast<std::uint32_t>((y / 3) * 977 + (x / 3));
            if (fy < horizonY * 0.8f && hash01(cellId) > 0.993f && x % 3 == 1 && y % 3 == 1) c += Vec3(0.35f, 0.36f, 0.4f) * hash01(cellId + 3);
            p.at(x, y) = c;
        }
    p.lay(Vec3(0.8f, 0.8f, 0.74f), [&](float x, float y) {
        // A moon a little eaten at one side.
        const float disc = glm::length(Vec2(x, y) - moon) - 17.0f;
        const float bite = glm::length(Vec2(x, y) - moon - Vec2(7, -4)) - 15.0f;
        // The maximum with the negated bite cuts the second circle out of the first. The faint
        // full disc added on top leaves the eaten side visible at 15%.
        return cover(std::max(disc, -bite)) + 0.15f * cover(disc);
    });
}

// Mist lying on the ground, lighter towards the horizon line, and the edges darkened.
void finish(Picture& p, float mistY, Vec3 mist) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float band = std::exp(-std::pow((fy - mistY) / 26.0f, 2.0f)) * (0.5f + 0.5f * tileNoise(fx, fy * 3, 480, 6, 81, 3));
            Vec3& c = p.at(x, y);
            c = glm::mix(c, mist, band * 0.45f);
            const Vec2 q = (Vec2(fx, fy) - Vec2(kW * 0.5f, kH * 0.48f)) / Vec2(kW * 0.62f, kH * 0.62f);
            // The middle is left unchanged, because the factor is capped at 1. In the top corners
            // the squared distance is about 1.25, leaving a factor near 0.03, and the bottom
            // corners reach 0.
            c *= std::clamp(1.15f - glm::dot(q, q) * 0.9f, 0.0f, 1.0f);
        }
}

float pine(float x, float y, float cx, float base, float h, float halfW) {
    const float t = (y - (base - h)) / h;  // 0 at the tip, 1 at the foot
    if (t < 0 || t > 1.05f) return 0;
    // Tiers of branches: the width steps back at each tier.
    const float tier = std::fmod(t * 5.0f, 1.0f);
    const float w = halfW * (0.25f + 0.75f * t) * (0.7f + 0.3f * tier);
    // The trunk reaches a little below the branches, from 0.95 to 1.05 of the height, and overlaps
    // them at the foot. The sum can pass 1 there, which `lay` caps.
    return cover(std::abs(x - cx) - w) * (t <= 1 ? 1.0f : 0.0f) + cover(std::abs(x - cx) - h * 0.02f) * (t > 0.95f ? 1.0f : 0.0f);
}

void forest(Picture& p) {
    night(p, Vec3(0.07f, 0.09f, 0.13f), 220, {356, 70});
    const struct {
        float base, height, width;
        Vec3 color;
        std::uint32_t seed;
        int count;
    } rows[] = {
        {230, 110, 22, {0.06f, 0.08f, 0.1f}, 11, 22},
        {272, 170, 34, {0.03f, 0.045f, 0.05f}, 23, 13},
        {372, 300, 60, {0.006f, 0.01f, 0.012f}, 37, 6},
    };
    // Goes from the farthest row to the nearest, as later shapes cover earlier ones.
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        const auto& row = rows[r];
        for (int i = 0; i < row.count; ++i) {
            // Gives each tree its own slot and a random place within it, so the row is uneven
            // without large gaps. With 22 trees a slot is about 21.8 pixels wide.
            const float cx = (static_cast<float>(i) + hash01(row.seed + static_cast<std::uint32_t>(i))) * kW / static_cast<float>(row.count);
            const float h = row.height * (0.7f + 0.5f * hash01(row.seed * 3 + static_cast<std::uint32_t>(i)));
            const float base = row.base + 10.0f * hash01(row.seed * 5 + static_cast<std::uint32_t>(i));
            // The clearing in the middle of the nearest row stays open: the path the player walks in.
            if (r == 2 && std::abs(cx - kW * 0.5f) < 70) continue;
            p.lay(row.color, [&](float x, float y) { return pine(x, y, cx, base, h, row.width); },
                  {cx - row.width - 2, base - h - 2, cx + row.width + 2, base + h * 0.06f + 2});
        }
        // Fills everything below the row with its colour, hiding the lower part of the rows behind
        // it. The figure comes after the middle row's fill and before the nearest row, so near
        // trees can stand in front of it.
        p.lay(row.color, [&](float, float y) { return cover(row.base + 6 - y); });
        if (r == 1) {
            // Between the trunks of the middle row: a tall, pale, thin figure standing still.
            p.lay(Vec3(0.5f, 0.5f, 0.52f), [&](float x, float y) {
                float d = capsule({x, y}, {262, 196}, {262, 246}, 3.2f);
                d = std::min(d, glm::length(Vec2(x, y) - Vec2(262, 190)) - 4.0f);
                d = std::min(d, capsule({x, y}, {259, 200}, {255, 236}, 1.3f));
                d = std::min(d, capsule({x, y}, {265, 200}, {269, 236}, 1.3f));
                return cover(d) * 0.8f;
            });
        }
    }
    finish(p, 262, Vec3(0.16f, 0.18f, 0.22f));
}

void desert(Picture& p) {
    night(p, Vec3(0.1f, 0.09f, 0.13f), 210, {120, 64});
    // A mesa far off, flat-topped.
    p.lay(Vec3(0.07f, 0.06f, 0.08f), [](float x, float y) {
        // Flat at row 168 for 70 pixels either side of column 350, then 1.4 rows lower for each
        // column further out. At column 240 the top is 168 + 40 * 1.4 = 224.
        const float top = 168 + std::max(0.0f, std::abs(x - 350) - 70) * 1.4f;
        return cover(top - y) * cover(y - 240);
    });
    const struct {
        float base, amp, freq, phase;
        Vec3 color, crest;
    } dunes[] = {
        {222, 10, 0.013f, 0.4f, {0.12f, 0.1f, 0.1f}, {0.2f, 0.18f, 0.17f}},
        {262, 18, 0.009f, 2.1f, {0.08f, 0.065f, 0.06f}, {0.17f, 0.15f, 0.13f}},
        {318, 22, 0.007f, 4.0f, {0.04f, 0.032f, 0.03f}, {0.12f, 0.1f, 0.09f}},
    };
    for (const auto& d : dunes) {
        p.lay(d.color, [&](float x, float y) {
            const float ridge = d.base + d.amp * std::sin(x * d.freq + d.phase) + 4.0f * std::sin(x * d.freq * 3.7f);
            return cover(ridge - y);
        });
        // The moon catching each crest.
        p.lay(d.crest, [&](float x, float y) {
            // Must stay the same curve as the dune's own ridge above, or the light would leave the
            // crest. The two coverages meet in a strip about 2 pixels deep just under it.
            const float ridge = d.base + d.amp * std::sin(x * d.freq + d.phase) + 4.0f * std::sin(x * d.freq * 3.7f);
            return cover(ridge - y) * cover(y - ridge - 2.0f) * 0.8f;
        });
    }
    // A tall cactus on the near dune, its arms raised, and a dead tree by the far one.
    p.lay(Vec3(0.01f, 0.012f, 0.01f), [](float x, float y) {
        float d = capsule({x, y}, {150, 320}, {150, 214}, 9);
        d = std::min(d, capsule({x, y}, {150, 268}, {126, 262}, 6));
        d = std::min(d, capsule({x, y}, {126, 262}, {126, 232}, 6));
        d = std::min(d, capsule({x, y}, {150, 252}, {172, 246}, 6));
        d = std::min(d, capsule({x, y}, {172, 246}, {172, 222}, 6));
        return cover(d);
    });
    p.lay(Vec3(0.03f, 0.026f, 0.03f), [](float x, float y) {
        float d = capsule({x, y}, {402, 262}, {398, 222}, 2.5f);
        d = std::min(d, capsule({x, y}, {399, 236}, {386, 222}, 1.5f));
        d = std::min(d, capsule({x, y}, {400, 230}, {412, 214}, 1.5f));
        return cover(d);
    });
    finish(p, 250, Vec3(0.16f, 0.15f, 0.17f));
}

void farm(Picture& p) {
    night(p, Vec3(0.07f, 0.08f, 0.11f), 215, {90, 58});
    // A tree line far behind the fields.
    p.lay(Vec3(0.04f, 0.05f, 0.06f), [](float x, float y) {
        const float top = 206 - 14.0f * tileNoise(x, 0, 480, 12, 91, 3) * 1.6f;
        return cover(top - y);
    });
    const Vec3 dark(0.012f, 0.012f, 0.014f);
    // The barn: walls under a gambrel roof, a silo beside it, one window still lit.
    p.lay(dark, [](float x, float y) {
        // The largest of four edge distances is negative only inside all four edges, which makes a
        // box: columns 280 to 390, rows 190 to 262. The roof peaks at column 335, 55 * 0.75 =
        // 41.25 rows above the walls, and the silo is a box joined to a circle for its dome.
        const float walls = std::max(std::max(280 - x, x - 390), std::max(190 - y, y - 262));
        const float roofY = 190 - std::max(0.0f, 55 - std::abs(x - 335)) * 0.75f;
        const float roof = std::max(std::max(275 - x, x - 395), std::max(roofY - y, y - 192));
        const float silo = std::min(std::max(std::abs(x - 414) - 16, std::max(150 - y, y - 262)),
                                    glm::length(Vec2(x, y) - Vec2(414, 150)) - 16);
        return cover(std::min(std::min(walls, roof), silo));
    });
    p.lay(Vec3(0.62f, 0.42f, 0.16f), [](float x, float y) {
        return cover(std::max(std::abs(x - 312) - 6, std::abs(y - 214) - 7));
    });
    // The fields: rows of corn leaning every way, dark against the mist.
    p.lay(Vec3(0.025f, 0.03f, 0.02f), [](float x, float y) {
        const float top = 262 + 8.0f * tileNoise(x * 4, 0, 480, 30, 92, 2);
        // Repeats a stalk 3.2 pixels wide every 7 pixels, shifted 0.15 columns for each row down
        // so it slants. Gaps keep 20% coverage, and below row 300 the field is solid.
        const float stalks = std::abs(std::fmod(x + (y - 262) * 0.15f, 7.0f) - 3.5f) - 1.6f;
        return cover(top - y) * (y > 300 ? 1.0f : cover(stalks) * 0.8f + 0.2f);
    });
    // A fence along the front, posts and two rails.
    p.lay(dark, [](float x, float y) {
        // The remainder repeats one post every 64 columns, 5 pixels wide and centred in its
        // stretch. The rails sink 0.02 rows per column, 9.6 across the picture.
        const float posts = std::max(std::abs(std::fmod(x, 64.0f) - 32.0f) - 2.5f, std::max(292 - y, y - 350));
        const float rails = std::min(std::abs(y - 304 - x * 0.02f) - 1.8f, std::abs(y - 324 - x * 0.02f) - 1.8f);
        return cover(std::min(posts, rails));
    });
    finish(p, 258, Vec3(0.15f, 0.16f, 0.19f));
}

engine::BitmapPtr toBitmap(const Picture& p) {
    auto b = std::make_shared<engine::Bitmap>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Vec3 c = p.px[static_cast<std::size_t>(y * kW + x)];
            auto* o = b->pixel(x, y);
            o[0] = byte(c.r);
            o[1] = byte(c.g);
            o[2] = byte(c.b);
            o[3] = 255;
        }
    b->deviceOnly = true;
    return b;
}

// An index other than 0 to 2 paints no scene, so the range is checked in `mapPicture` beforehand.
engine::BitmapPtr paintMap(int map) {
    Picture p;
    if (map == 0) forest(p);
    if (map == 1) desert(p);
    if (map == 2) farm(p);
    return toBitmap(p);
}

struct ArtCache {
    Lettering title;
    // Needed beside `title` because an empty lettering is also a valid outcome; without it a
    // failed attempt would be repeated on each call. The maps need no flag, as a null slot means
    // not painted yet.
    bool titleTried = false;
    std::array<engine::BitmapPtr, kMapPictures> maps;
};

}  // namespace

// The first call with an engine settles the title for that engine. If the renderer or its font
// isn't there at that moment, the result stays empty, so call this only once they are ready.
// Without an engine it returns a shared empty lettering and records nothing.
const Lettering& titleLettering() {
    static const Lettering none;
    if (!engine::Engine::hasCurrent()) return none;
    ArtCache& cache = engine::Engine::current().local<ArtCache>();
    if (!cache.titleTried) {
        cache.titleTried = true;
        if (auto* renderer = engine::Engine::current().tryService<engine::Renderer>())
            cache.title = paintLettering(renderer->font(), "VANTOR", kTitlePixels);
    }
    return cache.title;
}

// Returns null for an index out of range. Without a current engine there is nowhere to keep the
// picture, so each call paints a new one; otherwise callers share the cached bitmap, and a change
// to it would show everywhere.
engine::BitmapPtr mapPicture(int map) {
    if (map < 0 || map >= kMapPictures) return nullptr;
    if (!engine::Engine::hasCurrent()) return paintMap(map);
    auto& slot = engine::Engine::current().local<ArtCache>().maps[static_cast<std::size_t>(map)];
    if (!slot) slot = paintMap(map);
    return slot;
}

engine::BitmapPtr mapPictureForScene(int buildIndex) {
    switch (buildIndex) {
        case vocab::kForest: return mapPicture(0);
        case vocab::kDesert: return mapPicture(1);
        case vocab::kFarming: return mapPicture(2);
        default: return nullptr;
    }
}

}  // namespace content::menu
