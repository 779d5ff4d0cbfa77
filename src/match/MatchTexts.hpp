#pragma once
// The texts the match flow writes itself, one row per text with its three languages (0 English,
// 1 Portuguese, 2 Spanish). Kept apart so the language tables can take these rows over as they are.
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

struct MatchText {
    std::string_view id;
    std::array<std::string_view, 3> byLanguage;
};

namespace matchText {
inline constexpr MatchText pagesPrefix{"pages.counterPrefix", {"PAGES: ", "PÁGINAS: ", "PÁGINAS: "}};
inline constexpr MatchText allPagesNotice{
    "pages.allCollected",
    {"ALL PAGES COLLECTED, RUN TO FINISH", "TODAS AS PÁGINAS COLETADAS, CORRA PARA FINALIZAR",
     "TODAS LAS PÁGINAS RECOGIDAS, CORRE PARA FINALIZAR"}};
inline constexpr MatchText reviveTitle{"revive.title", {"YOU ARE DEAD", "VOCÊ MORREU", "MORISTE"}};
inline constexpr MatchText reviveButton{"revive.reviveButton", {"REVIVE", "REVIVER", "REANIMAR"}};
inline constexpr MatchText reviveMainMenu{"revive.mainMenuButton", {"MAIN MENU", "MENU PRINCIPAL", "MENÚ PRINCIPAL"}};
inline constexpr MatchText deathTitle{"death.title", {"YOU ARE DEAD", "VOCÊ MORREU", "MORISTE"}};
inline constexpr MatchText deathContinue{"death.continue", {"MAIN MENU", "MENU PRINCIPAL", "MENÚ PRINCIPAL"}};
inline constexpr MatchText winTitle{"win.title", {"YOU WIN", "VOCÊ VENCEU", "GANASTE"}};
/// The win screen's button: the scene's own text, the same in every language.
inline constexpr std::string_view winContinue = "CONTINUE";
}  // namespace matchText

/// The text in a language, or null for an index outside 0..2: the caller then leaves its label as it is.
inline const std::string_view* inLanguage(const MatchText& t, std::int32_t language) {
    if (language < 0 || language > 2) return nullptr;
    return &t.byLanguage[static_cast<std::size_t>(language)];
}

}  // namespace game
