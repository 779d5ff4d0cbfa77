/*
 * Turns a fixed table of recipes into named audio clips and caches them by name. A request goes
 * through clip(), which looks first among the clips kept for good, then among those others still
 * hold, then among those a worker was asked to make, and renders the row itself only if all three
 * miss. prepare() fills that third place ahead of time, handing results over through futures,
 * while the maps stay with the calling thread. The grouped getters select rows by name prefix, and
 * the random ambience makers bypass the caches altogether.
 */
#include "content/sounds/SoundBank.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace content {
namespace {
using namespace recipes;

// Footfalls of one surface share a recipe; each variant is its own seed.
#define VANTOR_STEPS(surface, fn, seconds, seed)                                                   \
    {"footstep" surface "1", seconds, false, 0.9f, fn, seed + 1},                                  \
        {"footstep" surface "2", seconds, false, 0.9f, fn, seed + 2},                              \
        {"footstep" surface "3", seconds, false, 0.9f, fn, seed + 3},                              \
        {"footstep" surface "4", seconds, false, 0.9f, fn, seed + 4}

// Names must stay unique, since lookups stop at the first match, and they must be literals,
// because the caches store views of them as keys. A shared prefix is what puts rows in one group,
// in table order. The step macro adds 1 to 4 to its base, so grass uses seeds 1101 to 1104.
const SoundSpec kSounds[] = {
    VANTOR_STEPS("Grass", footstepGrass, 0.3f, 1100),
    VANTOR_STEPS("Dirt", footstepDirt, 0.3f, 1200),
    VANTOR_STEPS("Stone", footstepStone, 0.28f, 1300),
    VANTOR_STEPS("Wood", footstepWood, 0.32f, 1400),
    VANTOR_STEPS("Sand", footstepSand, 0.38f, 1500),
    // name               seconds loop   peak   recipe             seed  held while used
    {"staticNoise",        4.0f,  true,  0.7f,  staticNoise,       2001},
    {"staticNoise2",       4.0f,  true,  0.6f,  staticNoise2,      2002},
    {"jumpscare",          2.5f,  false, 0.9f,  jumpscare,         2003},
    {"pagePickup",         0.7f,  false, 0.7f,  pagePickup,        2004},
    {"flashlightClick",    0.1f,  false, 0.6f,  flashlightClick,   2005},
    {"reload",             1.0f,  false, 0.7f,  reload,            2006},
    {"doorOpen",           1.6f,  false, 0.75f, doorOpen,          2007},
    {"doorClose",          1.0f,  false, 0.8f,  doorClose,         2008},
    {"rain",               8.0f,  true,  0.6f,  rain,              3001, true},
    {"nightAmbience",      12.0f, true,  0.5f,  nightAmbience,     3002, true},
    {"desertWind",         12.0f, true,  0.5f,  desertWind,        3003, true},
    {"ambienceCry",        4.0f,  false, 0.6f,  distantCry,        3101},
    {"ambienceBranches",   3.0f,  false, 0.65f, branchesCracking,  3102},
    {"ambienceWind",       5.0f,  false, 0.6f,  windGust,          3103},
    {"ambienceOwl",        3.5f,  false, 0.55f, owlCall,           3104},
    {"thunder1",           6.0f,  false, 0.85f, thunder,           3201},
    {"thunder2",           5.0f,  false, 0.85f, thunder,           3202},
    {"thunder3",           7.0f,  false, 0.85f, thunder,           3205},
    {"drone1",             8.0f,  true,  0.6f,  drone1,            4001},
    {"drone2",             8.0f,  true,  0.6f,  drone2,            4002},
    // The hunt: kept while a match holds them, let go with it.
    {"heartbeat",          0.5f,  false, 0.8f,  heartbeat,         4201, true},
    {"breathing",          4.4f,  true,  0.7f,  breathing,         4202, true},
    {"sting",              3.0f,  false, 0.8f,  sting,             4203, true},
    {"presence",           8.0f,  true,  0.6f,  presence,          4204, true},
    // Played only while an advertisement card is up, and let go when it closes.
    {"adChime",            1.2f,  false, 0.5f,   adChime,           6001, true},
    {"deathDrone",         16.0f, true,  0.55f, deathDrone,        4101, true},
    {"dawnAmbience",       16.0f, true,  0.5f,  dawnAmbience,      4102, true},
    {"menuMusic1",         64.0f, true,  0.6f,  menuMusic1,        5001},
    {"menuMusic2",         75.0f, true,  0.6f,  menuMusic2,        5002},
};
#undef VANTOR_STEPS


}  // namespace

SoundBank& SoundBank::shared() { return engine::Engine::current().local<SoundBank>(); }

std::span<const SoundSpec> SoundBank::table() { return kSounds; }

engine::AudioClipPtr SoundBank::synthesize(const SoundSpec& spec) {
    // A fresh generator per call and no access to bank members let the worker and the ambience
    // makers run this without a bank.
    Rng rng(spec.seed);
    Samples s = spec.recipe(rng, spec.seconds);
    if (spec.loop) {
        // Loop recipes render kLoopFade seconds extra for the crossfade: an 8 s drone arrives as
        // 198450 samples and leaves as 176400.
        synth::makeLoop(s, synth::samplesFor(spec.seconds));
    } else {
        // Pads a short render with silence or cuts a long one, so the fade-out lands on the clip's
        // real end. That fade is at most a fifth of the clip: 0.02 s for the 0.1 s click.
        s.resize(synth::samplesFor(spec.seconds), 0.0f);
        // Starts sharp (steps and clicks live on their attack) but never ends on a cut.
        synth::fadeEdges(s, 0.0005f, std::min(0.03f, spec.seconds * 0.2f));
    }
    // Comes last because the crossfade and the edge fades can change the loudest sample.
    synth::normalize(s, spec.peak);
    return engine::makeAudioClip(std::string(spec.name), kSampleRate, std::move(s));
}

SoundBank::~SoundBank() { settlePrepared(); }

void SoundBank::keep(const SoundSpec& spec, const engine::AudioClipPtr& made) {
    // Either condition is enough: the 64 s menu track qualifies by length, the 8 s presence loop
    // by its flag. Assignment replaces an expired entry left under the same name, which emplace
    // would leave in place.
    if (spec.whileUsed || spec.seconds >= kHeldWhileUsedSeconds) whileUsed_[spec.name] = made;
    else clips_.emplace(spec.name, made);
}

engine::AudioClipPtr SoundBank::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // An expired entry falls through and the clip is made again below.
    if (auto it = whileUsed_.find(name); it != whileUsed_.end())
        if (auto held = it->second.lock()) return held;
    for (const SoundSpec& spec : kSounds) {
        if (spec.name != name) continue;
        engine::AudioClipPtr made;
        if (auto it = prepared_.find(spec.name); it != prepared_.end()) {
            // Rethrows here whatever synthesis threw on the worker.
            made = it->second.get();  // made on the worker, or waited for: at most the rest of its list
            prepared_.erase(it);
        } else {
            made = synthesize(spec);
            ++madeOnAsk_;
        }
        keep(spec, made);
        return made;
    }
    engine::debugLog("SoundBank: no clip named '" + std::string(name) + "'");
    return nullptr;
}

void SoundBank::settlePrepared() {
#ifndef __EMSCRIPTEN__
    // Joins even when the results are unwanted, as destroying or assigning over a joinable
    // std::thread terminates the program.
    if (preparer_.joinable()) preparer_.join();
#endif
    prepared_.clear();
}

void SoundBank::prepare(std::span<const std::string_view> names) {
#ifdef __EMSCRIPTEN__
    (void)names;
#else
    // Must come before the skip test below, so that clips left untaken from the previous batch are
    // queued again if named here.
    settlePrepared();
    std::vector<std::pair<const SoundSpec*, std::promise<engine::AudioClipPtr>>> work;
    for (std::string_view name : names)
        for (const SoundSpec& spec : kSounds) {
            if (spec.name != name) continue;
            const auto held = whileUsed_.find(spec.name);
            const bool made = clips_.contains(spec.name) || (held != whileUsed_.end() && !held->second.expired());
            // A name listed twice is queued once, because its first occurrence is already in
            // prepared_.
            if (made || prepared_.contains(spec.name)) break;
            work.emplace_back(&spec, std::promise<engine::AudioClipPtr>());
            // Registered before the thread starts, so clip() finds the future and waits instead of
            // rendering the same row a second time.
            prepared_.emplace(spec.name, work.back().second.get_future().share());
            break;
        }
    if (work.empty()) return;
    // Every row is made from its own seed alone, so the worker's clip is the very clip clip() would make.
    preparer_ = std::thread([work = std::move(work)]() mutable {
        // The worker touches only its own moved list and the constant table, never the bank's
        // maps, so no lock is needed.
        for (auto& [spec, promise] : work) {
            try {
                promise.set_value(synthesize(*spec));
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it travels
                // through the future to clip() instead.
                promise.set_exception(std::current_exception());
            }
        }
    });
#endif
}

void SoundBank::synthesizeAll() {
    for (const SoundSpec& spec : kSounds) clip(spec.name);
}

const std::vector<engine::AudioClipPtr>& SoundBank::group(std::string_view prefix) {
    // The key is a view, so the prefix text must outlive the bank. Returned references stay valid
    // as other groups are added, since unordered_map does not move its elements.
    auto& g = groups_[prefix];
    if (g.empty())
        for (const SoundSpec& spec : kSounds)
            if (spec.name.starts_with(prefix)) g.push_back(clip(spec.name));
    return g;
}

const std::vector<engine::AudioClipPtr>& SoundBank::footsteps(Surface surface) {
    // An unknown surface walks on grass rather than in silence.
    const vocab::SurfaceRow* row = vocab::surfaceRow(static_cast<int>(surface));
    return group(row ? row->footstepClips : vocab::kSurfaces[0].footstepClips);
}

// Each maker refers to a row of the static table, not to a bank, so it can outlive any bank.
std::vector<std::function<engine::AudioClipPtr()>> SoundBank::randomAmbience() {
    std::vector<std::function<engine::AudioClipPtr()>> makers;
    for (const SoundSpec& spec : kSounds)
        if (spec.name.starts_with("ambience")) makers.emplace_back([&spec] { return synthesize(spec); });
    return makers;
}
const std::vector<engine::AudioClipPtr>& SoundBank::thunder() { return group("thunder"); }
// Returns a new vector rather than using group(), whose stored pointers would keep these long
// tracks alive as long as the bank.
std::vector<engine::AudioClipPtr> SoundBank::menuMusic() {
    std::vector<engine::AudioClipPtr> tracks;
    for (const SoundSpec& spec : kSounds)
        if (spec.name.starts_with("menuMusic")) tracks.push_back(clip(spec.name));
    return tracks;
}

}  // namespace content
