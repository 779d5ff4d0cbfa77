/*
 * Renders lit, textured triangle meshes to an image of float colours on the processor. Vertices
 * are placed and projected once; strips of a picture twice the final size are then filled on
 * several threads, with a depth test and lighting for each pixel. Each strip is averaged down into
 * the result, and its surfaces' own light into a smaller glow grid. When all strips are done, the
 * glow is blurred and added on top. The threads share the projected vertices, which they only
 * read, and write separate rows of the two outputs.
 */
#include "content/render/Portrait.hpp"
#include "content/render/Textures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// An eased step from 0 at `a` to 1 at `b`, flat at both ends: a quarter of the way gives 0.156,
// halfway 0.5. The two bounds must differ, because their difference is the divisor.
float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec3 texel(const engine::Bitmap& b, int x, int y) {
    x = std::clamp(x, 0, b.width - 1);
    y = std::clamp(y, 0, b.height - 1);
    const std::uint8_t* p = b.pixel(x, y);
    // A grey picture's single channel is spread over all three colours.
    if (b.grey()) return Vec3(static_cast<float>(p[0]) / 255.0f);
    return Vec3(p[0], p[1], p[2]) / 255.0f;
}

// Bilinear, clamped at the picture's edge.
Vec3 sample(const engine::Bitmap& b, Vec2 uv) {
    // Texel centres lie at half positions, hence the 0.5: in a picture 4 wide, u = 0.5 gives 1.5,
    // an even mix of texels 1 and 2. At u = 0 the position is -0.5, and floor rather than a plain
    // cast gives -1, which texel then clamps to the edge.
    const float x = uv.x * static_cast<float>(b.width) - 0.5f, y = uv.y * static_cast<float>(b.height) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float ax = x - fx, ay = y - fy;
    const Vec3 top = glm::mix(texel(b, ix, iy), texel(b, ix + 1, iy), ax);
    const Vec3 bottom = glm::mix(texel(b, ix, iy + 1), texel(b, ix + 1, iy + 1), ax);
    return glm::mix(top, bottom, ay);
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies.
float edgeFn(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// A box blur run three times is close to a gaussian, at a few additions a pixel whatever the radius.
void blur(std::vector<Vec3>& img, int w, int h, int radius) {
    std::vector<Vec3> tmp(img.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            Vec3 sum(0);
            for (int x = -radius; x <= radius; ++x) sum += img[static_cast<std::size_t>(y * w + std::clamp(x, 0, w - 1))];
            for (int x = 0; x < w; ++x) {
                tmp[static_cast<std::size_t>(y * w + x)] = sum / static_cast<float>(2 * radius + 1);
                sum += img[static_cast<std::size_t>(y * w + std::min(x + radius + 1, w - 1))];
                sum -= img[static_cast<std::size_t>(y * w + std::max(x - radius, 0))];
            }
        }
        for (int x = 0; x < w; ++x) {
            Vec3 sum(0);
            for (int y = -radius; y <= radius; ++y) sum += tmp[static_cast<std::size_t>(std::clamp(y, 0, h - 1) * w + x)];
            for (int y = 0; y < h; ++y) {
                img[static_cast<std::size_t>(y * w + x)] = sum / static_cast<float>(2 * radius + 1);
                sum += tmp[static_cast<std::size_t>(std::min(y + radius + 1, h - 1) * w + x)];
                sum -= tmp[static_cast<std::size_t>(std::max(y - radius, 0) * w + x)];
            }
        }
    }
}

}  // namespace

// Returns view.width * view.height colours, rows from the top. Nothing is clamped, so strong light
// or glow can exceed 1 and the caller has to bring the values into range. Where surfaces lie at
// equal depth, the earlier one in the list stays.
std::vector<Vec3> renderPortrait(const PortraitView& view, const std::vector<PortraitSurface>& surfaces,
                                 const std::vector<PortraitLight>& lights) {
    // Drawn at twice the size each way and averaged down: the edges of thin fingers come out smooth.
    const int W = std::max(1, view.width) * 2, H = std::max(1, view.height) * 2;
    const engine::Mat4 viewProj = glm::perspective(view.fovY, static_cast<float>(W) / static_cast<float>(H), 0.02f, 20.0f) *
                                  glm::lookAt(view.eye, view.target, view.up);

    // Each surface's points placed and projected once.
    struct Placed {
        std::vector<Vec3> wp, wn;
        std::vector<Vec4> clip;
    };
    // One entry for each surface, left empty where there is no mesh, so the same index serves both
    // lists.
    std::vector<Placed> placed(surfaces.size());
    for (std::size_t si = 0; si < surfaces.size(); ++si) {
        const PortraitSurface& s = surfaces[si];
        if (!s.mesh) continue;
        const auto& pos = s.mesh->positions();
        const auto& nor = s.mesh->normals();
        // The inverse transpose keeps normals at right angles to the surface when `place` scales
        // unevenly; the placing matrix must therefore be invertible.
        const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(s.place)));
        Placed& pl = placed[si];
        pl.wp.resize(pos.size());
        pl.wn.resize(pos.size());
        pl.clip.resize(pos.size());
        for (std::size_t i = 0; i < pos.size(); ++i) {
            pl.wp[i] = Vec3(s.place * Vec4(pos[i], 1));
            pl.wn[i] = i < nor.size() ? glm::normalize(normalPlace * nor[i]) : Vec3(0, 0, 1);
            pl.clip[i] = viewProj * Vec4(pl.wp[i], 1);
        }
    }
    // The glow: the surfaces' own light, gathered at a quarter of the size, blurred, laid back over the picture.
    const int gw = std::max(1, W / 4), gh = std::max(1, H / 4);
    std::vector<Vec3> small(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), Vec3(0));
    std::vector<Vec3> out(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));

    // The large picture is drawn a strip of rows at a time into buffers of one strip, in bands of strips
    // on a few threads: the whole of it at once held 26 MB, the peak of a map's load. A strip is whole
    // rows of the picture and whole cells of the glow's grid, so it writes its own part of both alone;
    // and every strip takes every triangle in the same order, so each pixel meets the same depth tests.
    constexpr int kStrip = 32;
    inBands(
        H,
        [&](int bandFrom, int bandTo) {
            const std::size_t stripSize = static_cast<std::size_t>(kStrip) * static_cast<std::size_t>(W);
            std::vector<Vec3> color(stripSize), glow(stripSize);
            std::vector<float> depth(stripSize);
            for (int from = bandFrom; from < bandTo; from += kStrip) {
                const int to = std::min(bandTo, from + kStrip);
                // Turns a picture position into an index in the strip's buffers, which start at
                // row `from`.
                const auto at = [W, from](int x, int y) {
                    return static_cast<std::size_t>(y - from) * static_cast<std::size_t>(W) + static_cast<std::size_t>(x);
                };
                for (int y = from; y < to; ++y) {
                    // H is at least 2, so the divisor is not zero.
                    const Vec3 bg = glm::mix(view.backgroundTop, view.backgroundBottom, static_cast<float>(y) / static_cast<float>(H - 1));
                    for (int x = 0; x < W; ++x) {
                        color[at(x, y)] = bg;
                        glow[at(x, y)] = Vec3(0);
                        // Infinitely far, so the first surface to cover the pixel passes the depth
                        // test.
                        depth[at(x, y)] = std::numeric_limits<float>::infinity();
                    }
                }
                for (std::size_t si = 0; si < surfaces.size(); ++si) {
                    const PortraitSurface& s = surfaces[si];
                    if (!s.mesh) continue;
                    const auto& uvs = s.mesh->uvs();
                    const auto& idx = s.mesh->indices();
                    const std::vector<Vec3>& wp = placed[si].wp;
                    const std::vector<Vec3>& wn = placed[si].wn;
                    const std::vector<Vec4>& clip = placed[si].clip;
                    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                        const std::uint32_t k[3] = {idx[t], idx[t + 1], idx[t + 2]};
                        Vec2 sp[3];
                        float invW[3];
                        bool behind = false;
                        for (int j = 0; j < 3; ++j) {
                            const Vec4 c = clip[k[j]];
                            // w is the distance along the view. A triangle with a corner nearer
                            // than 0.02 is dropped whole rather than clipped, so a mesh reaching
                            // the eye loses entire triangles there.
                            if (c.w < 0.02f) behind = true;
                            invW[j] = 1.0f / c.w;
                            // From -1..1 to pixels, with y turned over because rows count
                            // downward: y = 1 becomes row 0.
                            sp[j] = Vec2((c.x * invW[j] * 0.5f + 0.5f) * static_cast<float>(W), (0.5f - c.y * invW[j] * 0.5f) * static_cast<float>(H));
                        }
                        if (behind) continue;
                        const float area = edgeFn(sp[0], sp[1], sp[2]);
                        // Seen edge-on, a triangle has almost no area to divide by. The sign of
                        // the area is kept: dividing by it gives positive weights inside for
                        // either winding, so back faces are drawn too.
                        if (std::abs(area) < 1e-6f) continue;
                        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sp[0].x, sp[1].x, sp[2].x}))));
                        const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({sp[0].x, sp[1].x, sp[2].x}))));
                        // Rows are cut to this strip, columns to the picture; a triangle that
                        // misses the strip ends with y0 above y1.
                        const int y0 = std::max(from, static_cast<int>(std::floor(std::min({sp[0].y, sp[1].y, sp[2].y}))));
                        const int y1 = std::min(to - 1, static_cast<int>(std::ceil(std::max({sp[0].y, sp[1].y, sp[2].y}))));
                        if (y0 > y1) continue;
                        for (int y = y0; y <= y1; ++y)
                            for (int x = x0; x <= x1; ++x) {
                                const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                                // Each weight comes from the edge opposite its corner; the third
                                // is what remains to 1.
                                const float b0 = edgeFn(sp[1], sp[2], p) / area, b1 = edgeFn(sp[2], sp[0], p) / area;
                                const float b2 = 1.0f - b0 - b1;
                                if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                                // Perspective-correct weights; the depth is the distance along the view.
                                const float q0 = b0 * invW[0], q1 = b1 * invW[1], q2 = b2 * invW[2];
                                const float sum = q0 + q1 + q2;
                                const float z = 1.0f / sum;
                                const std::size_t i = at(x, y);
                                if (z >= depth[i]) continue;
                                depth[i] = z;
                                const float w0 = q0 * z, w1 = q1 * z, w2 = q2 * z;
                                const Vec3 P = wp[k[0]] * w0 + wp[k[1]] * w1 + wp[k[2]] * w2;
                                Vec3 N = glm::normalize(wn[k[0]] * w0 + wn[k[1]] * w1 + wn[k[2]] * w2);
                                const Vec3 toEye = glm::normalize(view.eye - P);
                                // Both faces of a thin part are drawn: the one seen turns toward the eye.
                                if (glm::dot(N, toEye) < 0) N = -N;
                                // The tint multiplies the texture; without a texture or texture
                                // coordinates it is the whole colour.
                                Vec3 albedo = s.tint;
                                if (s.texture && k[2] < uvs.size())
                                    albedo *= sample(*s.texture, uvs[k[0]] * w0 + uvs[k[1]] * w1 + uvs[k[2]] * w2);
                                Vec3 c = albedo * view.ambient;
                                for (const PortraitLight& l : lights) {
                                    Vec3 toLight = l.position - P;
                                    const float d = glm::length(toLight);
                                    toLight /= d;
                                    // Cosines grow toward the beam's axis, so innerCos is the
                                    // larger bound: full light inside the inner cone, none outside
                                    // the outer one.
                                    const float spot = smooth(l.outerCos, l.innerCos, glm::dot(-toLight, glm::normalize(l.aim)));
                                    // `reach` is where the light has fallen to half, not where it
                                    // stops: at twice that distance a fifth is left.
                                    const float fall = 1.0f / (1.0f + (d / l.reach) * (d / l.reach));
                                    const float diffuse = std::max(glm::dot(N, toLight), 0.0f);
                                    const Vec3 half = glm::normalize(toLight + toEye);
                                    // The highlight takes the light's colour, not the surface's.
                                    // It is dropped where the surface faces away from the light,
                                    // since the half vector alone could still give a shine there.
                                    const float shine = s.specular * std::pow(std::max(glm::dot(N, half), 0.0f), 28.0f) * (diffuse > 0 ? 1.0f : 0.0f);
                                    c += (albedo * diffuse + Vec3(shine)) * l.color * (spot * fall);
                                }
                                Vec3 own = s.emission;
                                if (s.emissionMap && k[2] < uvs.size())
                                    own *= sample(*s.emissionMap, uvs[k[0]] * w0 + uvs[k[1]] * w1 + uvs[k[2]] * w2);
                                color[i] = c + own;
                                // Written even when it is black, so a nearer surface blots out the
                                // glow of what it covers.
                                glow[i] = own;
                            }
                    }
                }

                // Each cell is the mean of 4 by 4 pixels. Rows and columns left over beyond whole
                // cells give no glow; the test against W matters for a picture one pixel wide,
                // where the single cell is wider than the buffer's row.
                for (int y = from; y < to && y < gh * 4; ++y)
                    for (int x = 0; x < gw * 4 && x < W; ++x)
                        small[static_cast<std::size_t>((y / 4) * gw + x / 4)] += glow[at(x, y)] / 16.0f;
                // Each final pixel is the mean of 2 by 2 drawn ones; `from` is even, so both rows
                // of a pair lie in this strip.
                for (int y = from / 2; y < to / 2 && y < view.height; ++y)
                    for (int x = 0; x < view.width; ++x)
                        out[static_cast<std::size_t>(y * view.width + x)] =
                            (color[at(2 * x, 2 * y)] + color[at(2 * x + 1, 2 * y)] + color[at(2 * x, 2 * y + 1)] +
                             color[at(2 * x + 1, 2 * y + 1)]) *
                            0.25f;
            }
        },
        kStrip);

    // Has to wait for all strips, since it reads across their borders. The radius grows with the
    // picture, so the halo keeps its proportion: 200 rows of glow give 5.
    blur(small, gw, gh, std::max(1, gh / 40));
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const Vec3 c = out[static_cast<std::size_t>(y * view.width + x)];
            // The glow read between its cells, so it has no blocks.
            const float gx = std::clamp((static_cast<float>(x) + 0.5f) / 2.0f - 0.5f, 0.0f, static_cast<float>(gw - 1));
            const float gy = std::clamp((static_cast<float>(y) + 0.5f) / 2.0f - 0.5f, 0.0f, static_cast<float>(gh - 1));
            const int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
            const int jx = std::min(ix + 1, gw - 1), jy = std::min(iy + 1, gh - 1);
            const float ax = gx - static_cast<float>(ix), ay = gy - static_cast<float>(iy);
            auto g = [&](int u, int v) { return small[static_cast<std::size_t>(v * gw + u)]; };
            const Vec3 halo = glm::mix(glm::mix(g(ix, iy), g(jx, iy), ax), glm::mix(g(ix, jy), g(jx, jy), ax), ay);
            out[static_cast<std::size_t>(y * view.width + x)] = c + halo * view.glow;
        }
    return out;
}

}  // namespace content
