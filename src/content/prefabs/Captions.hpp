#pragma once
// The match's captions: a plate at the bottom centre of the screen, under every control and over
// the fear effects, and the sounds it names.
#include "content/match/MatchComposer.hpp"

namespace game {
class Captions;
}

namespace content {

/// The captions of the sounds the stages before it made: the two statics and the jumpscare (the
/// monster), the doors, the thunder (the weather). Shown only when the options ask for them.
game::Captions& addCaptions(engine::Scene& scene, MatchRig& match);

}  // namespace content
