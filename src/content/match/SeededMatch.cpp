#include "content/match/SeededMatch.hpp"

#include <cstdio>
#include <optional>

#include "content/Scenes.hpp"
#include "content/match/MatchDice.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "monster/VantorAI.hpp"
#include "state/GameState.hpp"
#include "state/PadMap.hpp"

namespace content {

std::string seededForestTrace(std::uint32_t seed, int landings) {
    engine::HeadlessPlatform platform;  // its settings in memory only
    engine::Engine eng(platform, withMatchDice(gameScenes(), [seed](const engine::SceneEntry& row) -> std::optional<std::uint32_t> {
                           if (row.buildIndex == kForest) return seed;
                           return std::nullopt;
                       }));
    engine::SystemsOptions options;
    options.audio.backend = engine::AudioBackend::Simulated;
    engine::EngineSystems systems(eng, options);
    systems.input.setPadMap(vocab::padMap());

    // Long frames: nothing on the way counts frames, and a browser plays them in a few seconds.
    constexpr float kStep = 1.0f / 20.0f;
    auto load = eng.scenes().loadSceneAsync(kForest);
    do eng.frame(kStep);
    while (!load->isDone());

    std::string out;
    char line[96];
    engine::Scene& scene = eng.scenes().activeScene();
    for (int i = 1; i <= 6; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Page %02d", i);
        if (const engine::SceneObject* page = scene.find(name)) {
            const engine::Vec3 p = page->transform().position();
            std::snprintf(line, sizeof line, "page %02d %.2f %.2f\n", i, static_cast<double>(p.x), static_cast<double>(p.z));
            out += line;
        }
    }
    engine::SceneObject* player = scene.find("Player");
    engine::SceneObject* vantor = scene.find("Vantor");
    game::VantorAI* ai = vantor ? vantor->getComponent<game::VantorAI>() : nullptr;
    if (!player || !ai) return out + "no match\n";

    const double walkInEnd = eng.time().time + 9.0;
    while (eng.time().time < walkInEnd) eng.frame(kStep);
    // One page held, as after the first pick-up: the Vantor hunts. Its fear effects off, so no meter
    // holds a teleport back and no death ends the trace: every landing comes 22 s after the last.
    game::MatchState& state = game::stateOf(eng).match;
    state.PagesSystem.pagesCount = 1;
    state.Dead.canStaticEffect = false;
    int seen = ai->teleportCount, landed = 0;
    const double limit = eng.time().time + 30.0 * landings;
    while (landed < landings && eng.time().time < limit) {
        eng.frame(kStep);
        if (ai->teleportCount == seen) continue;
        seen = ai->teleportCount;
        const engine::Vec3 d = vantor->transform().position() - player->transform().position();
        std::snprintf(line, sizeof line, "landing %d teleport %d %.2f %.2f\n", ++landed, seen, static_cast<double>(d.x),
                      static_cast<double>(d.z));
        out += line;
    }
    return out;
}

}  // namespace content
