#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// @brief Code points of UTF-8 text; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string decodeUtf8(std::string_view utf8);

/// @brief A TrueType font on the CPU: metrics and glyph pictures (stb_truetype). The renderer packs the
/// pictures into its atlas; measuring needs no GL.
class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// @brief Reads the font file; false with a reason naming the file.
    bool load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }

    /// @brief The font's glyph for a code point; 0 is the "missing" glyph (a box).
    int glyphIndex(char32_t codepoint) const;
    /// @brief Horizontal advance of a glyph in pixels at `pixelSize`, and kerning between two glyphs.
    float advance(int glyph, float pixelSize) const;
    float kerning(int left, int right, float pixelSize) const;
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;  ///< negative: below the baseline
    /// @brief Width of one line of text.
    float measure(std::string_view utf8, float pixelSize) const;

    /// @brief A glyph's coverage picture: one byte per pixel, offset from the pen on the baseline (y down).
    struct GlyphImage {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        std::vector<std::uint8_t> pixels;
    };
    GlyphImage rasterize(int glyph, float pixelSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
};

}  // namespace engine
