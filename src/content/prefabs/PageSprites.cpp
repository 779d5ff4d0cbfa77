/*
 * Draws page pictures on demand and keeps them, with the font they are lettered in, in a cache
 * local to the current engine. givePagePictures asks pagePicture for each page of one language;
 * pagePicture draws only when the slot is empty, with the font that loadedFont loads on first
 * need.
 */
#include "content/prefabs/PageSprites.hpp"

#include <array>
#include <memory>

#include "content/render/PagePictures.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Renderer.hpp"
#include "localization/PagesTranslate.hpp"
#include "localization/TextTable.hpp"

namespace content {

namespace {

std::unique_ptr<engine::Font> loadPageFont() {
    auto f = std::make_unique<engine::Font>();
#ifdef __EMSCRIPTEN__
    const std::string dir = "/assets";
#else
    const std::string dir = engine::Renderer::defaultAssetDirectory();
#endif
    std::string error;
    if (!f->load(dir + "/fonts/DejaVuSans.ttf", error))
        engine::debugLog("Pages: " + error + "; the pages show their drawings only");
    return f;
}

// The font and the pictures drawn with it, kept by the engine that asked first.
struct PageCache {
    std::unique_ptr<engine::Font> font;
    std::array<std::array<engine::BitmapPtr, 6>, loc::kLanguageCount> pictures;
    const engine::Font* loadedFont() {
        // Tests the pointer, not the outcome: a font that failed to load is kept too, so the file
        // is tried once per cache and later calls return null at once.
        if (!font) font = loadPageFont();
        return font->loaded() ? font.get() : nullptr;
    }
};

}  // namespace

engine::BitmapPtr pagePicture(int language, int index) {
    if (!loc::isLanguage(language) || index < 0 || index >= 6) return nullptr;
    // Relies on the six page texts standing in a row in TextId: index 2 reads Page1 + 2.
    auto id = static_cast<loc::TextId>(static_cast<int>(loc::TextId::Page1) + index);
    if (!engine::Engine::hasCurrent()) {
        // With no engine to hold the cache, each call loads the font and draws the picture again.
        PageCache once;
        return makePagePicture(index, loc::text(id, language), once.loadedFont());
    }
    PageCache& cache = engine::Engine::current().local<PageCache>();
    auto& slot = cache.pictures[static_cast<std::size_t>(language)][static_cast<std::size_t>(index)];
    if (!slot) slot = makePagePicture(index, loc::text(id, language), cache.loadedFont());
    return slot;
}

const engine::Font* pageFont() {
    if (!engine::Engine::hasCurrent()) return nullptr;
    return engine::Engine::current().local<PageCache>().loadedFont();
}

void givePagePictures(game::PagesTranslate& translate, int language) {
    // Indexed by language number, so the order here matters: language 1 fills PTSprites.
    std::array<engine::BitmapPtr, game::PagesTranslate::kPages>* lists[] = {&translate.ENGSprites, &translate.PTSprites,
                                                                          &translate.ESSprites};
    if (!loc::isLanguage(language)) return;
    for (int i = 0; i < game::PagesTranslate::kPages; ++i)
        (*lists[language])[static_cast<std::size_t>(i)] = pagePicture(language, i);
}

}  // namespace content
