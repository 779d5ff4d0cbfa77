#pragma once
// Every sound of the game, synthesized in code from fixed seeds: no audio file ships with it.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string_view>
#include <thread>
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

    SoundBank() = default;
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;
    /// Waits for the clips being made for prepare(), if any.
    ~SoundBank();

    /// Every clip the bank can make, one row each.
    static std::span<const SoundSpec> table();
    /// Renders a row from scratch (no caching): the same row always gives the same samples.
    static engine::AudioClipPtr synthesize(const SoundSpec& spec);

    /// The clip of that name, made on first use; null (and a log line) for an unknown name.
    engine::AudioClipPtr clip(std::string_view name);
    /// Starts making these rows on a worker thread, in this order, so that a load asking for them later
    /// finds them made (or waits only for the rest of one): the samples are the same as clip() makes.
    /// Rows already made or still held, and unknown names, are skipped. A clip made so is kept by the
    /// bank as clip() keeps it once clip() takes it; one still untaken at the next prepare() is let go.
    /// The phone build has no threads: there it does nothing, and clip() makes each at its first ask.
    void prepare(std::span<const std::string_view> names);
    /// Clips prepare() made or is making that no clip() has taken yet.
    std::size_t preparedUntaken() const { return prepared_.size(); }
    /// Clips clip() has made itself, on the caller's thread, because no prepare() had them made.
    std::size_t madeOnAsk() const { return madeOnAsk_; }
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
    /// Keeps a clip just made by the row's rule: for the engine's life, or while someone holds it.
    void keep(const SoundSpec& spec, const engine::AudioClipPtr& made);
    /// Waits for prepare()'s worker and lets go of what it made that nobody took.
    void settlePrepared();

    std::unordered_map<std::string_view, engine::AudioClipPtr> clips_;
    std::unordered_map<std::string_view, std::weak_ptr<const engine::AudioClip>> whileUsed_;
    std::unordered_map<std::string_view, std::vector<engine::AudioClipPtr>> groups_;
    std::unordered_map<std::string_view, std::shared_future<engine::AudioClipPtr>> prepared_;
    std::thread preparer_;
    std::size_t madeOnAsk_ = 0;
};

}  // namespace content
