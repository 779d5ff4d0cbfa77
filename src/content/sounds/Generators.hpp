#pragma once
// The recipes of the sound bank. Each renders raw samples at synth::kRate from its own seeded
// generator; the bank then loops, fades and levels them. Loops render `seconds + kLoopFade`.
#include <vector>

#include "content/sounds/Synth.hpp"

namespace content::recipes {

using Samples = std::vector<float>;
using synth::Rng;

/// Extra seconds a loop renders past its length, crossfaded over its start.
inline constexpr float kLoopFade = 1.0f;

// Footsteps: `variant` shifts timing, pitch and grain; one per footfall.
Samples footstepGrass(Rng& rng, float seconds);
Samples footstepDirt(Rng& rng, float seconds);
Samples footstepStone(Rng& rng, float seconds);
Samples footstepWood(Rng& rng, float seconds);
Samples footstepSand(Rng& rng, float seconds);

// Fear, pages, flashlight, doors.
Samples staticNoise(Rng& rng, float seconds);
Samples staticNoise2(Rng& rng, float seconds);
Samples jumpscare(Rng& rng, float seconds);
Samples pagePickup(Rng& rng, float seconds);
Samples flashlightClick(Rng& rng, float seconds);
Samples reload(Rng& rng, float seconds);
Samples doorOpen(Rng& rng, float seconds);
Samples doorClose(Rng& rng, float seconds);

// Weather and the night around the player.
Samples rain(Rng& rng, float seconds);
Samples nightAmbience(Rng& rng, float seconds);
Samples distantCry(Rng& rng, float seconds);
Samples branchesCracking(Rng& rng, float seconds);
Samples windGust(Rng& rng, float seconds);
/// Open-country wind: a steady low moan with slow swells and sand hissing over the ground.
Samples desertWind(Rng& rng, float seconds);
Samples owlCall(Rng& rng, float seconds);
Samples thunder(Rng& rng, float seconds);

// Drones under the match and the menu music.
Samples drone1(Rng& rng, float seconds);
Samples drone2(Rng& rng, float seconds);
Samples menuMusic1(Rng& rng, float seconds);
Samples menuMusic2(Rng& rng, float seconds);

// The end screens: a low drone under wind (death), a calm dawn (win).
Samples deathDrone(Rng& rng, float seconds);
Samples dawnAmbience(Rng& rng, float seconds);

// The hunt as the player feels it, and the advertisement card's chime.
Samples heartbeat(Rng& rng, float seconds);
Samples breathing(Rng& rng, float seconds);
Samples sting(Rng& rng, float seconds);
/// The Vantor near: a slow beating drone with far knocks, looping.
Samples presence(Rng& rng, float seconds);
Samples adChime(Rng& rng, float seconds);

}  // namespace content::recipes
