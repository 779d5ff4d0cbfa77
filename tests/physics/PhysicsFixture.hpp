#pragma once
// A headless engine with a physics world and a one-scene table whose builder each test supplies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "harness/EngineHarness.hpp"

namespace vtest {

class PhysicsFixture {
public:
    PhysicsFixture() {
        h.engine.addSubsystem(world);
        h.engine.provide<engine::PhysicsWorld>(world);
    }
    ~PhysicsFixture() {
        h.engine.scenes().unloadAll();
        h.engine.removeSubsystem(world);
        h.engine.withdraw<engine::PhysicsWorld>(world);
    }

    /// Loads the scene built by `build`, so it is live and one frame has run.
    void load(std::function<void(engine::Scene&)> build) {
        builder_ = std::move(build);
        h.load(0);
    }
    engine::Scene& scene() { return h.engine.scenes().activeScene(); }
    engine::SceneObject& find(const std::string& name) {
        engine::SceneObject* o = scene().find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return *o;
    }

    static engine::SceneObject& box(engine::Scene& s, const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                                    std::string tag = "Untagged", int layer = 0) {
        auto& o = s.createObject(name);
        o.transform().setPosition(pos);
        o.setTag(std::move(tag));
        o.setLayer(layer);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }
    /// A flat square floor whose top is at height `top`.
    static engine::SceneObject& floor(engine::Scene& s, float top = 0, float half = 50) {
        return box(s, "Floor", {0, top - 0.5f, 0}, {2 * half, 1, 2 * half}, "Stone");
    }

private:
    std::function<void(engine::Scene&)> builder_;

public:
    EngineHarness h{engine::SceneTable{{0, "Physics", [this](engine::Scene& s) {
                                            if (builder_) builder_(s);
                                        }}}};
    engine::PhysicsWorld world;
};

}  // namespace vtest
