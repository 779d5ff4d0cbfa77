/*
 * Looks up each text by its id and the language number in the shared menu state, then overwrites
 * the label's own text. A language change after creation does not reach these labels.
 */
#include "localization/GameLanguage.hpp"

#include <utility>

#include "localization/TextTable.hpp"
#include "state/GameState.hpp"

namespace game {

void GameLanguage::create() {
    const int language = menu_.LanguageManager.currentLanguage;
    if (!loc::isLanguage(language)) return;  // the scene's own texts stay
    using enum loc::TextId;
    // Each row ties a label to its text, so a new label needs a row here as well as its field.
    const std::pair<engine::Text*, loc::TextId> rows[] = {
        {collectPagesHint, CollectPagesHint},   {allPagesNotice, AllPagesCollected},
        {loadingLabel, Loading},                {sensitivityCaption, Sensitivity},
        {drawDistanceCaption, DrawDistance},    {pauseMainMenuButton, PauseMainMenu},
        {continueButton, Continue},             {reviveTitle, YouAreDead},
        {reviveMainMenuButton, ReviveMainMenu}, {reviveButton, Revive},
        {reviveLoadingCaption, AdLoading},
    };
    for (auto [label, id] : rows)
        if (label) label->text = std::string(loc::text(id, language));
}

}  // namespace game
