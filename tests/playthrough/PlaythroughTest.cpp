// Whole games as a player plays them: from the main menu with an empty store, both locked maps
// unlocked by their advertisements, then one map at one difficulty played to its end screen and back
// to the menu, by touches alone, with the Vantor hunting for real. Several fixed seeds per map; each
// map must be won in at least half of them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "content/Scenes.hpp"
#include "playthrough/ScriptedPlayer.hpp"
#include "harness/GameStateAccess.hpp"

#ifndef VANTOR_PLAYTHROUGH_SEEDS
#define VANTOR_PLAYTHROUGH_SEEDS 4
#endif
#ifndef VANTOR_PLAYTHROUGH_FIRST_SEED
#define VANTOR_PLAYTHROUGH_FIRST_SEED 1
#endif

namespace {

struct Game {
    int map;
    int difficulty;
    friend std::ostream& operator<<(std::ostream& o, const Game& g) {
        return o << vtest::mapChoice(g.map).name << " at difficulty " << g.difficulty;
    }
};

int seedCount() {
    // A shorter local run may ask for fewer; never more than the build's own count is needed.
    if (const char* env = std::getenv("VANTOR_PLAYTHROUGH_SEEDS")) return std::max(1, std::atoi(env));
    return VANTOR_PLAYTHROUGH_SEEDS;
}

class Playthrough : public ::testing::TestWithParam<Game> {};

TEST_P(Playthrough, WinsAtLeastHalfOfItsSeededGamesAndComesBackToTheMenu) {
    const Game g = GetParam();
    const int seeds = seedCount();
    int wins = 0;
    std::string times, failures;
    const int only = std::getenv("VANTOR_PLAYTHROUGH_SEED") ? std::atoi(std::getenv("VANTOR_PLAYTHROUGH_SEED")) : 0;
    for (int seed = VANTOR_PLAYTHROUGH_FIRST_SEED; seed < VANTOR_PLAYTHROUGH_FIRST_SEED + seeds; ++seed) {
        if (only && seed != only) continue;
        vtest::GameHarness h(vtest::seededScenes(static_cast<std::uint32_t>(seed)));
        h.load(content::kMainMenu);
        vtest::ScriptedPlayer player(h);
        std::string why;
        ASSERT_TRUE(player.unlockMaps(why)) << why;
        if (g.difficulty != vtest::menu().MainMenu.currentDifficulty) {
            ASSERT_TRUE(player.chooseDifficulty(g.difficulty, why)) << why;
        }
        ASSERT_TRUE(player.startMap(g.map, why)) << why;
        const vtest::MatchOutcome out = player.playMatch(900.0);
        char line[96];
        std::printf("  %s d%d seed %d: %s in %.0fs, %d deaths, %d doors opened, %d reloads, %d batteries taken, stuck %d times, "
                    "%d page spots given up\n",
                    vtest::mapChoice(g.map).name, g.difficulty, seed, out.won ? "won" : "lost", out.seconds, out.deaths,
                    out.doorsOpened, out.reloads, out.batteries, out.timesStuck, out.standsGivenUp);
        if (out.won) {
            ++wins;
            std::snprintf(line, sizeof line, " %.0fs", out.seconds);
            times += line;
        } else {
            std::snprintf(line, sizeof line, "\n  seed %d: %s after %.0fs, %d pages, %d deaths", seed, out.note.c_str(), out.seconds,
                          out.pages, out.deaths);
            failures += line;
        }
        if (out.won || out.died) {
            EXPECT_TRUE(player.backToMenu(why)) << "seed " << seed << ": " << why;
        }
    }
    std::printf("| %-6s | %d | %d/%d | wins in game time:%s |%s\n", vtest::mapChoice(g.map).name, g.difficulty, wins, seeds,
                times.empty() ? " -" : times.c_str(), failures.c_str());
    EXPECT_GE(wins * 2, seeds) << failures;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, Playthrough,
                         ::testing::Values(Game{content::kForest, 0}, Game{content::kDesert, 0}, Game{content::kFarming, 0},
                                           Game{content::kForest, 2}),
                         [](const ::testing::TestParamInfo<Game>& row) {
                             return std::string(vtest::mapChoice(row.param.map).name) + "Difficulty" +
                                    std::to_string(row.param.difficulty);
                         });

}  // namespace
