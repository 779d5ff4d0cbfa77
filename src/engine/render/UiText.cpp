#include "engine/render/UiText.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/UiBatch.hpp"

namespace engine {
namespace {

// What parts words in the "C" locale.
bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r'; }

}  // namespace

void batchText(const UiDrawCommand& c, Font& font, GlyphAtlas& atlas, UiBatch& batch) {
    int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
    float size = static_cast<float>(px);
    // Text larger than the atlas's largest glyph (a window thousands of pixels high) is drawn from
    // glyphs of that size, stretched: the linear filter keeps them smooth. Layout and spacing stay at
    // the asked size.
    const int rasterPx = std::min(px, atlas.largestRaster());
    const float stretch = static_cast<float>(px) / static_cast<float>(rasterPx);
    // Lay out lines: explicit breaks, then words wrapped to the rectangle's width.
    // Split by hand, as a line reader and a word reader would (a last break ends the text without an
    // empty line after it; words part at any blank): string streams would bring their locales into the
    // browser's download.
    std::vector<std::string> lines;
    const std::string_view text = c.text;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t brk = std::min(text.find('\n', start), text.size());
        const std::string_view para = text.substr(start, brk - start);
        start = brk + 1;
        std::string line;
        bool any = false;
        for (std::size_t w = 0;;) {
            while (w < para.size() && isBlank(para[w])) ++w;
            if (w == para.size()) break;
            std::size_t e = w;
            while (e < para.size() && !isBlank(para[e])) ++e;
            const std::string word(para.substr(w, e - w));
            w = e;
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && c.rect.width > 0 && font.measure(candidate, size) > c.rect.width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            any = true;
        }
        lines.push_back(any ? line : std::string());
    }
    float lineH = (font.ascent(size) - font.descent(size)) * 1.15f;
    float blockH = lineH * static_cast<float>(lines.size());
    // Vertically centred in the rectangle; the first baseline sits one ascent below the block's top.
    float top = c.rect.y + c.rect.height * 0.5f + blockH * 0.5f;
    // Laid out first, queued after: light text goes over a rim of its own glyphs, which must lie under the
    // whole line. Each glyph is looked up again as it is queued, so its place in the atlas is the one the
    // atlas holds at that moment, even when it starts over in the middle of the text.
    struct Pen {
        float x, baseline;
        int glyph;
    };
    std::vector<Pen> pens;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float width = font.measure(lines[li], size);
        float x = c.align == TextAlign::Left     ? c.rect.x
                  : c.align == TextAlign::Right  ? c.rect.x + c.rect.width - width
                                                 : c.rect.x + (c.rect.width - width) * 0.5f;
        float baseline = top - static_cast<float>(li) * lineH - (lineH - (font.ascent(size) - font.descent(size))) * 0.5f -
                         font.ascent(size);
        x = std::round(x);
        baseline = std::round(baseline);
        int prev = -1;
        for (char32_t cp : decodeUtf8(lines[li])) {
            int gi = font.glyphIndex(cp);
            if (prev >= 0) x += font.kerning(prev, gi, size);
            pens.push_back({x, baseline, gi});
            x += font.advance(gi, size);
            prev = gi;
        }
    }
    auto queue = [&](float dx, float dy, Vec4 colour) {
        for (const Pen& p : pens) {
            const GlyphAtlas::Glyph* g = atlas.glyph(font, p.glyph, rasterPx, batch);
            if (g->w <= 0) continue;
            PixelRect r{p.x + dx + static_cast<float>(g->xOff) * stretch,
                        p.baseline + dy - static_cast<float>(g->yOff + g->h) * stretch, static_cast<float>(g->w) * stretch,
                        static_cast<float>(g->h) * stretch};
            batch.quad(r, {g->u0, g->v0, g->u1, g->v1}, colour);
        }
    };
    // Light text gets a thin dark rim, so it reads over a bright sky, the moon or a pale card as well as
    // over the night; dark text stands on light cards already. The rim is the glyphs themselves drawn
    // dark, shifted in eight directions, so it costs no texture and no pass of its own.
    const float luminance = 0.3f * c.color.r + 0.59f * c.color.g + 0.11f * c.color.b;
    if (luminance > 0.45f) {
        const float w = px >= 40 ? 2.0f : 1.0f;
        const Vec4 rim(0.0f, 0.0f, 0.0f, c.color.a * 0.45f);
        constexpr float kDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const auto& d : kDirections) queue(std::round(d[0] * w), std::round(d[1] * w), rim);
    }
    queue(0.0f, 0.0f, c.color);
}

}  // namespace engine
