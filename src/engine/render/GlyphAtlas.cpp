#include "engine/render/GlyphAtlas.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/UiBatch.hpp"

namespace engine {

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &glyphTex_); }

void GlyphAtlas::init() {
    glGenTextures(1, &glyphTex_);
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    // Storage only: each glyph goes in with the ring of empty texels its filtered edge reads, so nothing
    // else of the atlas is ever sampled (a megabyte of zeros cost the start over a millisecond).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(Font& font, int glyphIndex, int px, UiBatch& queued) {
    auto key = std::make_pair(glyphIndex, px);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return &it->second;
    Font::GlyphImage img = font.rasterize(glyphIndex, static_cast<float>(px));
    Glyph g{0, 0, 0, 0, img.width, img.height, img.xOffset, img.yOffset};
    if (img.width > 0 && img.height > 0) {
        constexpr int pad = 1;
        if (shelfX_ + img.width + pad > atlasSize_) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + pad;
            shelfH_ = 0;
        }
        if (shelfY_ + img.height + pad > atlasSize_) {
            // Full: start over; glyphs still wanted are packed again as they come. What is queued is drawn
            // first, while the atlas still holds its glyphs.
            queued.flush(glyphTex_, UiTexels::Glyphs);
            queued.submit();
            glyphs_.clear();
            shelfX_ = shelfY_ = shelfH_ = 0;
            // Each new text size (a window being resized asks for a new one every frame) fills the atlas
            // some more, so this is said once, not at every start over.
            if (!repackSaid_)
                debugLog("Renderer: the glyph atlas (" + std::to_string(atlasSize_) + "x" + std::to_string(atlasSize_) +
                         ") is full; it is emptied and refilled with the glyphs in use whenever it fills (said once)");
            repackSaid_ = true;
        }
        // The glyph with a ring of empty texels, cut where the atlas ends (clamping repeats the edge there):
        // the linear filter at its edges reads the ring, and the ring lies in the gaps between glyphs, so
        // it only ever overwrites gap texels with zeros (or what an earlier packing left there).
        const int x0 = std::max(shelfX_ - pad, 0), y0 = std::max(shelfY_ - pad, 0);
        const int x1 = std::min(shelfX_ + img.width + pad, atlasSize_), y1 = std::min(shelfY_ + img.height + pad, atlasSize_);
        const int rw = x1 - x0, rh = y1 - y0;
        glyphUpload_.assign(static_cast<std::size_t>(rw) * static_cast<std::size_t>(rh), 0);
        // Only what lies inside the atlas is copied, row by row at the cut width: glyphs are rasterised no
        // larger than largestRaster() (batchText), so this cuts nothing unless a font's glyph reaches far
        // outside its em square.
        const int cw = std::min(img.width, x1 - shelfX_), ch = std::min(img.height, y1 - shelfY_);
        for (int y = 0; y < ch; ++y)
            std::copy_n(img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * img.width, cw,
                        glyphUpload_.begin() + static_cast<std::ptrdiff_t>(shelfY_ - y0 + y) * rw + (shelfX_ - x0));
        glBindTexture(GL_TEXTURE_2D, glyphTex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, rw, rh, GL_RED, GL_UNSIGNED_BYTE, glyphUpload_.data());
        float a = static_cast<float>(atlasSize_);
        g.u0 = static_cast<float>(shelfX_) / a;
        g.v0 = static_cast<float>(shelfY_) / a;
        g.u1 = static_cast<float>(shelfX_ + cw) / a;
        g.v1 = static_cast<float>(shelfY_ + ch) / a;
        g.w = cw;
        g.h = ch;
        shelfX_ += img.width + pad;
        shelfH_ = std::max(shelfH_, img.height);
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
