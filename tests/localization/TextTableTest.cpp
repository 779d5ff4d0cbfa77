/*
 * Guards the game's texts: each table row is filled in for each language, the shipped font can
 * draw their characters, and a language index or device tag that isn't recognised ends up as
 * English. The font tests share the one font that shippedFont loads on first use, so they can run
 * in any order. A text set outside the table has its glyphs checked only if it is listed in
 * kSceneTexts.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "localization/TextTable.hpp"

namespace {

// Texts the menu sets straight from the scene rather than the table: the title, the language buttons
// (each in its own language), the sample counts and the video channel's play mark.
constexpr std::string_view kSceneTexts[] = {"VANTOR", "ENGLISH", "PORTUGUÊS", "ESPAÑOL", "2X", "8X", "\u25B6",
                                            "0123456789"};

engine::Font& shippedFont() {
    static engine::Font font;
    static bool tried = false;
    // Loading is tried once, even if it fails. The error text is dropped, so callers must check
    // loaded() before they trust a glyph index.
    if (!tried) {
        tried = true;
        std::string error;
        font.load(engine::Renderer::defaultAssetDirectory() + "/fonts/DejaVuSans.ttf", error);
    }
    return font;
}

TEST(TextTable, EveryRowHasItsThreeLanguages) {
    for (const auto& row : loc::textTable())
        for (int lang = 0; lang < loc::kLanguageCount; ++lang)
            EXPECT_FALSE(row.text[static_cast<std::size_t>(lang)].empty())
                << "text " << static_cast<int>(row.id) << " language " << lang;
}

TEST(TextTable, EveryCharacterHasAGlyphInTheShippedFont) {
    engine::Font& font = shippedFont();
    ASSERT_TRUE(font.loaded()) << "the build copies DejaVuSans.ttf into its asset folder";
    auto check = [&](std::string_view text) {
        // Works on code points, not bytes: the Ñ of ESPAÑOL is two bytes in UTF-8 but one lookup
        // here. Index 0 means the font has no glyph.
        for (char32_t cp : engine::decodeUtf8(text))
            EXPECT_NE(font.glyphIndex(cp), 0) << "no glyph for U+" << std::hex << static_cast<unsigned>(cp) << " in \""
                                              << text << "\"";
    };
    for (const auto& row : loc::textTable())
        for (auto text : row.text) check(text);
    for (auto text : kSceneTexts) check(text);
}

TEST(TextTable, AMissingGlyphIsSeenNotDrawnAsABox) {
    // The check above would catch a letter the font lacks: an unassigned code point has no glyph.
    engine::Font& font = shippedFont();
    ASSERT_TRUE(font.loaded());
    EXPECT_EQ(font.glyphIndex(U'\U000E01EF'), 0);
    for (char32_t accented : {U'Ç', U'Ã', U'Ñ', U'Ú', U'Ê', U'Í', U'Ó', U'Õ'}) EXPECT_NE(font.glyphIndex(accented), 0);
}

TEST(TextTable, AnUnknownLanguageReadsAsTheSceneDefault) {
    EXPECT_EQ(loc::text(loc::TextId::Continue, loc::kSpanish), "SEGUIR");
    // One index past the last language and one below the first: both ends of the range fall back.
    EXPECT_EQ(loc::text(loc::TextId::Continue, 3), "CONTINUE");
    EXPECT_EQ(loc::text(loc::TextId::Continue, -1), "CONTINUE");
}

TEST(TextTable, AccentsAreSpelledOut) {
    // Rows once written without their accents.
    const std::tuple<loc::TextId, int, std::string_view> rows[] = {
        {loc::TextId::Graphics, loc::kSpanish, "GRÁFICOS"},
        {loc::TextId::Graphics, loc::kPortuguese, "GRÁFICOS"},
        {loc::TextId::Yes, loc::kSpanish, "SÍ"},
        {loc::TextId::Yes, loc::kPortuguese, "SIM"},
    };
    // The strings must match exactly, so GRAFICOS with a plain A fails.
    for (auto [id, lang, spelled] : rows) EXPECT_EQ(loc::text(id, lang), spelled) << "language " << lang;
}

TEST(DeviceLanguage, OnlyPortugueseAndSpanishDevicesLeaveEnglish) {
    // The language part must be exactly two letters, in either case, followed by a separator or
    // the end: "PT_pt" is Portuguese, while "esp" and "ptx-BR" begin with a known code but run on,
    // so they stay English. Tags too short to hold a code do too.
    const std::pair<const char*, loc::Language> cases[] = {
        {"pt-BR", loc::kPortuguese}, {"pt", loc::kPortuguese}, {"PT_pt", loc::kPortuguese}, {"es-MX", loc::kSpanish},
        {"es", loc::kSpanish},       {"fr-FR", loc::kEnglish}, {"en-US", loc::kEnglish},    {"", loc::kEnglish},
        {"p", loc::kEnglish},        {"esp", loc::kEnglish},   {"ptx-BR", loc::kEnglish},
    };
    for (auto [tag, lang] : cases) EXPECT_EQ(loc::languageOfDevice(tag), lang) << tag;
}

}  // namespace
