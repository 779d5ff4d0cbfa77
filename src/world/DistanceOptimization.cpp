#include "world/DistanceOptimization.hpp"

#include <cmath>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "state/GameState.hpp"

namespace game {

namespace {

// One packed row per culled object: the test reads only this row unless something moved.
struct Entry {
    DistanceOptimization* owner;
    engine::Transform* transform;
    engine::MeshRenderer* renderer;  // found on the first test: the builder may add it after us
    engine::Vec3 position;
    unsigned long long version;
    bool searched;
    bool active;  // shown and enabled, kept from the engine's notices instead of a walk up the tree
};

// The rows of the current engine: a finished test or a closed engine leaves none behind for the next.
struct CullList {
    std::vector<Entry> rows;
};

std::vector<Entry>& entries() { return engine::Engine::current().local<CullList>().rows; }

}  // namespace

void DistanceOptimization::onAttach() {
    auto& list = entries();
    slot_ = list.size();
    list.push_back({this, &transform(), nullptr, engine::Vec3(0), ~0ull, false, false});
}

void DistanceOptimization::onEnable() {
    if (slot_ < entries().size() && entries()[slot_].owner == this) entries()[slot_].active = true;
}

void DistanceOptimization::onDisable() {
    if (slot_ < entries().size() && entries()[slot_].owner == this) entries()[slot_].active = false;
}

void DistanceOptimization::onDetach() {
    auto& list = entries();
    if (slot_ >= list.size() || list[slot_].owner != this) return;
    list[slot_] = list.back();
    list[slot_].owner->slot_ = slot_;
    list.pop_back();
}

std::size_t DistanceOptimization::liveCount() { return entries().size(); }

void DistanceOptimization::cullAll(std::int32_t drawDistance) {
    const float limit = limitFor(drawDistance);
    const engine::Transform* lastCharacter = nullptr;
    engine::Vec3 from(0);
    for (Entry& e : entries()) {
        if (!e.active) continue;
        DistanceOptimization& d = *e.owner;
        if (!d.character) continue;
        if (!e.searched) {
            e.renderer = d.object().getComponent<engine::MeshRenderer>();
            e.searched = true;
        }
        if (!e.renderer) continue;
        // Most map objects never move: their position is read again only when their transform changed.
        if (e.transform->version() != e.version) {
            e.position = e.transform->position();
            e.version = e.transform->version();
        }
        if (d.character != lastCharacter) {
            lastCharacter = d.character;
            from = lastCharacter->position();
        }
        const float distance = glm::length(e.position - from);
        e.renderer->setEnabled(distance < limit);
    }
}

}  // namespace game
