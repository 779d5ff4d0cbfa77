/*
 * Looks up the one GameState each engine holds; the advertising identifier is compiled in, so a
 * build without it stops.
 */
#include "state/GameState.hpp"

#include "engine/core/Engine.hpp"

#ifndef VANTOR_ADS_GAME_ID
#error "VANTOR_ADS_GAME_ID must be set by the build"
#endif

namespace game {

std::string buildAdsGameId() { return VANTOR_ADS_GAME_ID; }

GameState& stateOf(engine::Engine& engine) { return engine.local<GameState>(); }

GameState& currentState() { return stateOf(engine::Engine::current()); }

}  // namespace game
