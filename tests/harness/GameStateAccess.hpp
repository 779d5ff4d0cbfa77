#pragma once
// The game state of the engine a test runs, by part: vtest::match().VantorAI.fear.
#include "engine/core/Engine.hpp"
#include "state/GameState.hpp"

namespace vtest {

inline game::MatchState& match() { return game::currentState().match; }
inline game::MenuState& menu() { return game::currentState().menu; }
inline game::AdsState& ads() { return game::currentState().ads; }

}  // namespace vtest
