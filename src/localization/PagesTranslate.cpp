/*
 * Selects one of three picture sets by the menu's language index and hands it out page by page,
 * entry i of the set going to page i.
 */
#include "localization/PagesTranslate.hpp"

#include "engine/render/SpriteRenderer.hpp"
#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace game {

void PagesTranslate::create() {
    const std::array<engine::BitmapPtr, kPages>* sprites = nullptr;
    switch (menu_.LanguageManager.currentLanguage) {
        case loc::kEnglish: sprites = &ENGSprites; break;
        case loc::kPortuguese: sprites = &PTSprites; break;
        case loc::kSpanish: sprites = &ESSprites; break;
        default: return;
    }
    for (int i = 0; i < kPages; ++i) {
        engine::SceneObject* page = pages[static_cast<std::size_t>(i)];
        if (!page || page->isDestroyed()) continue;
        auto* renderer = page->getComponentInChildren<engine::SpriteRenderer>();
        const auto& sprite = (*sprites)[static_cast<std::size_t>(i)];
        // A page without a renderer, or a set without picture i, keeps its scene picture while the
        // other pages still get theirs.
        if (renderer && sprite) renderer->setBitmap(sprite);
    }
}

}  // namespace game
