/*
 * Decodes UTF-8 and turns a TrueType file into pixel metrics and coverage pictures through
 * stb_truetype. Until load() succeeds, the metrics fall back to simple fractions of the pixel size
 * and rasterize() gives an empty picture. Measuring passes text through decodeUtf8(),
 * glyphIndex(), kerning() and advance(), with font units scaled to pixels at each step.
 */
#include "engine/render/Font.hpp"

#include <stb_truetype.h>

#include "engine/render/FileBytes.hpp"

namespace engine {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead. E2 82 AC has length 3 and builds up 0x2, 0x82, then 0x20AC.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            else cp = (cp << 6) | (c & 0x3f);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused. Testing ok
        // first also keeps length 0 out of this check.
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

struct Font::Impl {
    // info keeps a pointer into these bytes, so they must stay in place for as long as it is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Here, where Impl is whole, so the pointer can delete it.
Font::~Font() = default;

bool Font::load(const std::string& path, std::string& error) {
    // Cleared first because reading replaces the bytes info points into: a failed reload leaves
    // the font unloaded rather than on the old file.
    loaded_ = false;
    if (!readFileBytes(path, impl_->data)) {
        error = "font file not found: " + path;
        return false;
    }
    int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        error = "not a TrueType font: " + path;
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    loaded_ = true;
    return true;
}

int Font::glyphIndex(char32_t cp) const {
    return loaded_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp)) : 0;
}

float Font::advance(int glyph, float px) const {
    if (!loaded_) return px * 0.5f;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &adv, &lsb);
    return static_cast<float>(adv) * stbtt_ScaleForPixelHeight(&impl_->info, px);
}

float Font::kerning(int left, int right, float px) const {
    if (!loaded_) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) *
           stbtt_ScaleForPixelHeight(&impl_->info, px);
}

float Font::ascent(float px) const {
    return loaded_ ? static_cast<float>(impl_->ascent) * stbtt_ScaleForPixelHeight(&impl_->info, px) : px * 0.8f;
}

float Font::descent(float px) const {
    return loaded_ ? static_cast<float>(impl_->descent) * stbtt_ScaleForPixelHeight(&impl_->info, px) : -px * 0.2f;
}

float Font::measure(std::string_view utf8, float px) const {
    float w = 0;
    int prev = -1;
    for (char32_t cp : decodeUtf8(utf8)) {
        int g = glyphIndex(cp);
        // prev is -1 only before the first glyph, which has no left neighbour to kern against.
        if (prev >= 0) w += kerning(prev, g, px);
        w += advance(g, px);
        prev = g;
    }
    return w;
}

Font::GlyphImage Font::rasterize(int glyph, float px) const {
    GlyphImage img;
    if (!loaded_) return img;
    float scale = stbtt_ScaleForPixelHeight(&impl_->info, px);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    img.width = x1 - x0;
    img.height = y1 - y0;
    img.xOffset = x0;
    img.yOffset = y0;
    // A glyph without ink, such as a space, returns here with its offsets and no pixels.
    if (img.width <= 0 || img.height <= 0) return img;
    img.pixels.resize(static_cast<std::size_t>(img.width * img.height));
    stbtt_MakeGlyphBitmap(&impl_->info, img.pixels.data(), img.width, img.height, img.width, scale, scale, glyph);
    return img;
}

}  // namespace engine
