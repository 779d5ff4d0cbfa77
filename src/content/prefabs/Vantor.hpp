#pragma once
// The Vantor in a match: its figure and skins, its line of sight, the fear effects on the match
// interface, and the map's re-teleport volumes.
#include <vector>

#include "content/match/MatchComposer.hpp"
#include "content/prefabs/Player.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Image.hpp"

namespace game {
class VantorAI;
class StaticEffect;
class DreadSound;
class VantorJumpscareUI;
class ReteleportVolumes;
class VantorReteleport;
}  // namespace game

namespace content {

/// A box on the map where the Vantor must not stand: landing in one sends it away again.
struct NoGoVolume {
    engine::Vec3 center{0};
    engine::Vec3 size{1};
    float yaw = 0;  ///< degrees about the vertical
};

struct VantorOptions {
    engine::Vec3 position{0};  ///< where it stands, dormant, until the first page
    float yaw = 0;
    std::vector<NoGoVolume> volumes;
};

struct VantorRig {
    engine::SceneObject* root = nullptr;  ///< tagged "Vantor", with its collider
    game::VantorAI* ai = nullptr;
    engine::MeshRenderer* body = nullptr;
    engine::MeshRenderer* glow = nullptr;
    engine::Transform* rayOrigin = nullptr;
    engine::AudioSource* jumpscareAudio = nullptr;
    engine::SceneObject* fearCanvas = nullptr;
    game::StaticEffect* staticEffect = nullptr;
    game::DreadSound* dread = nullptr;
    engine::Image* staticImage = nullptr;
    engine::Image* deadStaticImage = nullptr;
    /// The face shown at death; the death sequence shows and hides it.
    engine::Image* jumpscareImage = nullptr;
    game::VantorJumpscareUI* jumpscareUI = nullptr;
    game::ReteleportVolumes* volumeWatch = nullptr;
    game::VantorReteleport* reteleport = nullptr;
};

/// The Vantor's radius as its collider has it.
inline constexpr float kVantorRadius = 0.25f;

VantorRig addVantor(engine::Scene& scene, const PlayerRig& player, const VantorOptions& options);

/// The match's monster stage: the Vantor at the map's monster start, kept out of its no-go volumes.
void addMonster(engine::Scene& scene, MatchRig& match);

}  // namespace content
