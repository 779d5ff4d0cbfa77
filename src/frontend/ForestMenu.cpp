#include "frontend/ForestMenu.hpp"

#include "state/GameState.hpp"

namespace game {

void ForestMenu::create() {
    // Shown per level: tree groups 0, 1, 2 and the grass.
    static constexpr bool kShown[3][4] = {
        {true, false, false, false},
        {true, true, false, false},
        {true, true, true, true},
    };
    const int level = menu_.MainMenu.currentGraphics;
    if (level < 0 || level > 2) return;  // an unknown level leaves the scenery as it is
    const auto& row = kShown[level];
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i]) trees[i]->setActive(row[i]);
    if (grass) grass->setActive(row[3]);
}

}  // namespace game
