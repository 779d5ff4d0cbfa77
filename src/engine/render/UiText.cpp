#include "engine/render/UiText.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/UiBatch.hpp"

namespace engine {

void batchText(const UiDrawCommand& c, Font& font, GlyphAtlas& atlas, UiBatch& batch) {
    int px = std::max(1, static_cast<int>(std::lround(c.fontSize)));
    float size = static_cast<float>(px);
    // Lay out lines: explicit breaks, then words wrapped to the rectangle's width.
    std::vector<std::string> lines;
    std::string para;
    std::stringstream in(c.text);
    while (std::getline(in, para)) {
        std::string line, word;
        std::stringstream words(para);
        bool any = false;
        while (words >> word) {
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
            const GlyphAtlas::Glyph* g = atlas.glyph(font, gi, px, batch);
            if (g->w > 0) {
                PixelRect r{x + static_cast<float>(g->xOff), baseline - static_cast<float>(g->yOff + g->h),
                            static_cast<float>(g->w), static_cast<float>(g->h)};
                batch.quad(r, {g->u0, g->v0, g->u1, g->v1}, c.color);
            }
            x += font.advance(gi, size);
            prev = gi;
        }
    }
}

}  // namespace engine
