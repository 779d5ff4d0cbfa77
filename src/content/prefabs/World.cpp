/*
 * Adds the weather around the player to a scene, and the distance culling with its frame counter.
 * Both functions create scene objects, join their components through raw pointers and return
 * pointers to the parts made. The rain holds the dry ambience and the flash light, so those two
 * are built before it. The rain particles and the culling also keep the address of the player's
 * transform, so the player's body has to live as long as they use it.
 */
#include "content/prefabs/World.hpp"

#include <algorithm>

#include "content/sounds/SoundBank.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/settings/SettingsStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "state/SettingsKeys.hpp"
#include "world/DistanceOptimization.hpp"
#include "world/FrameRate.hpp"
#include "world/RainManager.hpp"
#include "world/RandomAmbienceSound.hpp"
#include "state/GameState.hpp"

namespace content {

using engine::Vec3;

// The ambience is set in every case. The rain and the thunder light stay null where the map never
// rains, and the random sounds where it has none, so callers test those before use.
WorldParts addWeather(engine::Scene& scene, PlayerRig& rig, const MapWeather& weather) {
    WorldParts parts;
    auto& bank = SoundBank::shared();

    // The dry night plays from the start; where it may rain, the rain decides how loud.
    auto& night = scene.createObject("Night Ambience");
    auto& ambience = night.addComponent<engine::AudioSource>();
    ambience.clip = bank.clip(weather.dryAmbience);
    ambience.loop = true;
    ambience.playOnEnable = true;
    ambience.setVolume(weather.mayRain ? 1.0f : game::RainManager::dryAmbienceVolume);
    parts.ambience = &ambience;

    if (weather.mayRain) {
        // The flash lights the whole wood from high above the player, a cold white for a fifth of a second.
        auto& flash = scene.createObject("Thunder Light", rig.body);
        // Local to the body, so the flash moves with the player. The offset is about 49.5 units
        // long, which leaves roughly 90 of the light's 140 units of range beyond the player.
        flash.transform().setLocalPosition({18, 45, 10});
        auto& thunder = flash.addComponent<engine::Light>(engine::Light::Type::Point);
        thunder.color = Vec3(0.72f, 0.8f, 1.0f);
        thunder.intensity = 2.2f;
        thunder.range = 140.0f;
        // Starts dark; left on, it would light the wood from the first frame.
        thunder.setEnabled(false);
        parts.thunderLight = &thunder;

        auto& rainObject = scene.createObject("Rain");
        auto& particles = rainObject.addComponent<engine::ParticleSystem>();
        // The rain object has no parent, so it keeps to the player through this pointer alone.
        particles.follow = &rig.body->transform();
        auto& rainSound = rainObject.addComponent<engine::AudioSource>();
        rainSound.clip = bank.rain();
        rainSound.loop = true;
        rainSound.playOnEnable = true;
        rainSound.setVolume(0.0f);  // fades in over the first second of a rainy match
        auto& rain = rainObject.addComponent<game::RainManager>();
        rain.ambienceAudio = &ambience;
        rain.thunderStormLight = &thunder;
        parts.rain = &rain;
    }

    if (weather.randomAmbience) {
        auto& around = scene.createObject("Random Ambience");
        auto& randomSource = around.addComponent<engine::AudioSource>();
        randomSource.setVolume(0.8f);
        auto& random = around.addComponent<game::RandomAmbienceSound>(game::currentState().match);
        random.randomAmbienceSource = &randomSource;
        random.randomAmbienceClips = bank.randomAmbience();
        parts.randomAmbience = &random;
    }
    return parts;
}

// Goes once over the objects present at the call, so whatever is to be culled must already be in
// the scene; objects made later are not marked. Names must match whole, and where several objects
// share a listed name each one with a mesh is marked and counted.
CullingParts addCulling(engine::Scene& scene, PlayerRig& rig, std::span<const std::string> names) {
    CullingParts parts;
    auto& label = scene.createObject("Frame Rate", rig.hud.canvas);
    label.addComponent<engine::RectTransform>().place({0, 1}, {150, -40}, {260, 60}, {0.5f, 0.5f});
    auto& text = label.addComponent<engine::Text>();
    text.fontSize = 34;
    text.color = engine::Vec4(0.75f, 0.95f, 0.7f, 0.9f);
    text.alignment = engine::TextAlign::Left;
    parts.frameRate = &label.addComponent<game::FrameRate>();
    // The engine test comes first because without a running engine there are no settings to read;
    // the counter is then hidden. The component exists either way, so the returned pointer is set
    // even when nothing shows.
    label.setActive(engine::Engine::hasCurrent() &&
                    keys::readFlag(engine::Engine::current().settings(), keys::showFrameRate));

    parts.culling = &scene.createObject("Distance Culling").addComponent<game::DistanceCulling>(game::currentState().match);
    for (const auto& o : scene.objects()) {
        if (!o->getComponent<engine::MeshRenderer>()) continue;
        if (std::find(names.begin(), names.end(), o->name()) == names.end()) continue;
        o->addComponent<game::DistanceOptimization>().character = &rig.body->transform();
        ++parts.culled;
    }
    return parts;
}

}  // namespace content
