/*
 * Keeps one language index in the shared menu state and turns it into label texts, button colours
 * and the confirm title. create() takes the stored index as it is or, when none is stored, derives
 * one from the device's language tag. From then on update() feeds the index back through select()
 * every frame, so a changed index, if it is a known one, reaches the screen on the next update.
 */
#include "localization/LanguageManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "state/SettingsKeys.hpp"
#include "state/GameState.hpp"

namespace game {

void LanguageManager::create() {
    auto& eng = engine::Engine::current();
    if (eng.settings().hasKey(keys::currentLanguage.name)) {
        // The texts follow in the first frame.
        menu_.LanguageManager.currentLanguage = eng.settings().getInt(keys::currentLanguage.name);
        return;
    }
    // Not stored here: the options' Back stores it, so until then every start asks the device again.
    menu_.LanguageManager.mainLanguage = eng.platform().deviceLanguage();
    switch (loc::languageOfDevice(menu_.LanguageManager.mainLanguage)) {
        case loc::kPortuguese: selectPortuguese(); break;
        case loc::kSpanish: selectSpanish(); break;
        default: selectEnglish(); break;
    }
}

void LanguageManager::update() {
    switch (menu_.LanguageManager.currentLanguage) {
        case loc::kEnglish: selectEnglish(); break;
        case loc::kPortuguese: selectPortuguese(); break;
        case loc::kSpanish: selectSpanish(); break;
        default: break;  // an unknown index leaves the scene's texts as they are
    }
}

void LanguageManager::selectEnglish() { select(loc::kEnglish); }
void LanguageManager::selectPortuguese() { select(loc::kPortuguese); }
void LanguageManager::selectSpanish() { select(loc::kSpanish); }

void LanguageManager::select(int language) {
    menu_.LanguageManager.currentLanguage = language;
    const engine::Color32 white{255, 255, 255, 255};
    engine::Text* buttons[] = {englishLabel, portugueseLabel, spanishLabel};
    // Button i stands for language index i, so the array above must stay in the order of
    // loc::Language.
    for (int i = 0; i < loc::kLanguageCount; ++i)
        if (buttons[i]) buttons[i]->setColor(i == language ? kChosenColor : white);
    for (const Label& l : labels)
        if (l.text) l.text->text = std::string(loc::text(l.id, language));
    if (!confirmTitle) return;
    const engine::Text* map = nullptr;
    switch (menu_.MapsMenu.mapNumber) {
        case 3: map = labelOf(loc::TextId::ForestMap); break;
        case 4: map = labelOf(loc::TextId::DesertMap); break;
        case 5: map = labelOf(loc::TextId::FarmingMap); break;
        default: break;  // no map chosen yet: the title keeps its scene text
    }
    // Built from the map's label, which the loop above has just translated; done before it, the
    // title would mix two languages for a frame after a switch. Map 4 in Spanish gives "EMPEZAR "
    // plus "MAPA DESIERTO".
    if (map) confirmTitle->text = std::string(loc::text(loc::TextId::ConfirmPrefix, language)) + map->text;
}

// Gives null when the id has no label with a text object; the title then stays as it was.
const engine::Text* LanguageManager::labelOf(loc::TextId id) const {
    for (const Label& l : labels)
        if (l.id == id && l.text) return l.text;
    return nullptr;
}

}  // namespace game
