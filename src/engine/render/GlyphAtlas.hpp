#pragma once
// The glyph atlas: every glyph the interface has drawn, packed on shelves into one texture as it is first
// asked for. Internal to engine/render.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/render/Gl.hpp"

namespace engine {

class Font;
class UiBatch;

class GlyphAtlas {
public:
    /// @brief A glyph's place in the atlas (u0, v0, u1, v1) and its picture's size and offset from the pen.
    struct Glyph {
        float u0, v0, u1, v1;
        int w, h, xOff, yOff;
    };
    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// @brief Makes the atlas texture's storage.
    void init();
    GLuint texture() const { return glyphTex_; }
    /// @brief The glyph at `pixelSize`, rasterized and packed on first use. When the atlas is full it starts
    /// over, drawing what `queued` holds first, while the atlas still has its glyphs.
    const Glyph* glyph(Font& font, int glyphIndex, int pixelSize, UiBatch& queued);
    /// @brief The largest size a glyph is rasterised at: a quarter of the atlas, so a handful of the
    /// largest letters fit at once. Text larger than this is drawn from glyphs of this size, stretched.
    int largestRaster() const { return atlasSize_ / 4; }

private:
    GLuint glyphTex_ = 0;
    int atlasSize_ = 1024, shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool repackSaid_ = false;
    std::vector<std::uint8_t> glyphUpload_;  ///< one glyph and its empty ring, on its way to the atlas
    std::map<std::pair<int, int>, Glyph> glyphs_;
};

}  // namespace engine
