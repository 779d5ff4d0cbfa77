#pragma once
// Every sound of the game, synthesized in code from fixed seeds: no audio file ships with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/sounds/Generators.hpp"
#include "engine/audio/AudioClip.hpp"
#include "state/Vocabulary.hpp"

namespace content {

using vocab::Surface;

/// One row of the bank: what a clip is called and how it is made.
struct SoundSpec {
    std::string_view name;
    float seconds;  ///< length of the clip (of one pass, for loops)
    bool loop;      ///< meant to loop: its end runs seamlessly into its start
    float peak;     ///< loudest sample after levelling, below full scale
    recipes::Samples (*recipe)(recipes::Rng&, float seconds);
    std::uint64_t seed;
    /// Kept only while someone holds it (see kHeldWhileUsedSeconds), not for the engine's life.
    bool whileUsed = false;
};

/// The game's sounds, each made the first time it is asked for (a few milliseconds) and kept, but for the
/// long and the rare ones (see kHeldWhileUsedSeconds, randomAmbience).
class SoundBank {
public:
    static constexpr int kSampleRate = synth::kRate;
    static constexpr int kFootstepVariants = 4;

    /// The bank the scenes of the current engine share: made with the engine's first clip, gone with the
    /// engine. Code without an engine (tools) makes a bank of its own.
    static SoundBank& shared();

    /// Every clip the bank can make, one row each.
    static std::span<const SoundSpec> table();
    /// Renders a row from scratch (no caching): the same row always gives the same samples.
    static engine::AudioClipPtr synthesize(const SoundSpec& spec);

    /// The clip of that name, made on first use; null (and a log line) for an unknown name.
    engine::AudioClipPtr clip(std::string_view name);
    /// Makes every clip now (e.g. behind a loading screen).
    void synthesizeAll();
    std::size_t synthesizedCount() const { return clips_.size(); }

    /// Footfall variants for a ground surface; play a random one per step.
    const std::vector<engine::AudioClipPtr>& footsteps(Surface surface);
    /// How to make each clip for random playback in the forest (cries, branches, wind, owl). Rare
    /// one-shots, so the bank keeps none of them: each call of a maker synthesizes its clip afresh (the
    /// same samples every time), on any thread, and the clip lives as long as whoever plays it holds it.
    static std::vector<std::function<engine::AudioClipPtr()>> randomAmbience();
    /// Thunder variants.
    const std::vector<engine::AudioClipPtr>& thunder();
    /// Menu music tracks, each a minute or more, looping. Kept by the bank only while someone holds them
    /// (see kHeldWhileUsedSeconds): the caller keeps the vector for as long as the music may play.
    std::vector<engine::AudioClipPtr> menuMusic();

    /// Clips this long or longer (the menu's music, 12 MB) are not kept for the engine's life like the
    /// rest: a match never plays them, so they go when the last holder lets go, and are made anew if
    /// asked for again. So do the weather's loops (rows marked whileUsed): a match plays the rain or the
    /// dry night, and lets the other go when the weather is known; and the end screens' beds, which only
    /// their own screen plays.
    static constexpr float kHeldWhileUsedSeconds = 30.0f;

    engine::AudioClipPtr staticNoise() { return clip("staticNoise"); }
    engine::AudioClipPtr staticNoise2() { return clip("staticNoise2"); }
    engine::AudioClipPtr jumpscare() { return clip("jumpscare"); }
    engine::AudioClipPtr pagePickup() { return clip("pagePickup"); }
    engine::AudioClipPtr flashlightClick() { return clip("flashlightClick"); }
    engine::AudioClipPtr reload() { return clip("reload"); }
    engine::AudioClipPtr doorOpen() { return clip("doorOpen"); }
    engine::AudioClipPtr doorClose() { return clip("doorClose"); }
    engine::AudioClipPtr rain() { return clip("rain"); }
    engine::AudioClipPtr nightAmbience() { return clip("nightAmbience"); }
    engine::AudioClipPtr drone1() { return clip("drone1"); }
    engine::AudioClipPtr drone2() { return clip("drone2"); }

private:
    const std::vector<engine::AudioClipPtr>& group(std::string_view prefix);

    std::unordered_map<std::string_view, engine::AudioClipPtr> clips_;
    std::unordered_map<std::string_view, std::weak_ptr<const engine::AudioClip>> whileUsed_;
    std::unordered_map<std::string_view, std::vector<engine::AudioClipPtr>> groups_;
};

}  // namespace content
