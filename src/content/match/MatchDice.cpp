/*
 * Copies a scene table so that each row given a seed ends its build by reseeding the world's
 * random draws and handing the scene's VantorAI and StartPagePosition components one shared
 * generator; rows without a seed are copied unchanged.
 */
#include "content/match/MatchDice.hpp"

#include <memory>
#include <vector>

#include "engine/core/Random.hpp"
#include "match/StartPagePosition.hpp"
#include "monster/VantorAI.hpp"
#include "world/WorldRandom.hpp"

namespace content {

engine::SceneTable withMatchDice(const engine::SceneTable& table, const SeedOf& seedOf) {
    engine::SceneTable out;
    for (const engine::SceneEntry& row : table.rows()) {
        engine::SceneEntry copy = row;
        if (const std::optional<std::uint32_t> seed = seedOf(row)) {
            auto seedScene = [seed = *seed](engine::Scene& s) {
                game::world_random::seed(seed);
                // One generator serves every component found below, so they draw from a single
                // sequence and the order of their draws decides what each one gets.
                auto dice = std::make_shared<engine::Random>(seed);
                for (const auto& o : s.objects()) {
                    if (auto* ai = o->getComponent<game::VantorAI>()) ai->dice = dice;
                    if (auto* pages = o->getComponent<game::StartPagePosition>()) pages->dice = dice;
                }
            };
            if (row.build)
                copy.build = [seedScene, inner = row.build](engine::Scene& s) {
                    inner(s);
                    seedScene(s);
                };
            if (row.steps)
                copy.steps = [seedScene, inner = row.steps] {
                    std::vector<engine::BuildStep> steps = inner();
                    // Goes last because the search through the scene's objects finds only what
                    // earlier steps have made.
                    steps.push_back({seedScene, 0.0f});
                    return steps;
                };
        }
        out.add(std::move(copy));
    }
    return out;
}

}  // namespace content
