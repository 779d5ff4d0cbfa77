// A frame's physics load in the forest: 1,000 aim and sight rays of 30 units and 1,000 character moves,
// against 3,000 trees and rocks standing on a heightfield.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/physics/PhysicsWorld.hpp"
#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Builds a forest of colliders on a heightfield, then times batches of raycasts and character
// moves against it. Forest joins the harness to a physics world and loads the scene, and each
// benchmark makes its own. Both call the physics directly inside the timing loop rather than
// stepping the engine, so other frame work stays out of the result.
constexpr int kGrid = 257;
constexpr float kCell = 1.0f;
// 257 samples along a side enclose 256 cells, so the ground is 256 units wide.
constexpr float kSize = (kGrid - 1) * kCell;

// Shared by the heightfield and everything placed on it, so objects follow the ground. Heights
// stay within -1 to 1.
float groundHeight(float x, float z) { return 0.6f * std::sin(x * 0.05f) + 0.4f * std::cos(z * 0.07f); }

void buildForest(Scene& s) {
    auto& ground = s.createObject("Ground");
    ground.setTag("Grass");
    std::vector<float> heights(kGrid * kGrid);
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x)
            heights[static_cast<std::size_t>(z * kGrid + x)] = groundHeight(static_cast<float>(x) * kCell, static_cast<float>(z) * kCell);
    ground.addComponent<HeightfieldCollider>().setHeights(kGrid, kGrid, std::move(heights), kCell);

    // A fixed seed repeats the same layout on each run, which keeps timings comparable.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(2, kSize - 2), unit(0, 1);
    for (int i = 0; i < 3000; ++i) {
        float x = pos(rng), z = pos(rng);
        auto& o = s.createObject(i % 3 ? "Tree" : "Rock");
        // Two in three are trees: 2,000 cylinders and 1,000 boxes.
        if (i % 3) {
            // Raised by 3, half the cylinder's height of 6, to put its base at ground level.
            o.transform().setPosition({x, groundHeight(x, z) + 3, z});
            auto& c = o.addComponent<CylinderCollider>();
            c.radius = 0.2f + 0.3f * unit(rng);
            c.height = 6;
        } else {
            o.transform().setPosition({x, groundHeight(x, z), z});
            o.transform().setRotation(angleAxis(360 * unit(rng), {0, 1, 0}));
            o.addComponent<BoxCollider>().size = {0.5f + unit(rng), 0.6f, 0.5f + unit(rng)};
        }
    }
}

struct Forest {
    vtest::EngineHarness h{SceneTable{{0, "Forest", buildForest}}};
    PhysicsWorld world;
    Forest() {
        h.engine.addSubsystem(world);
        h.engine.provide<engine::PhysicsWorld>(world);
        h.load(0);
    }
    // Members are destroyed in reverse order, so world goes before the harness. The scene is
    // unloaded and the engine lets go of world here, while both still exist.
    ~Forest() {
        h.engine.scenes().unloadAll();
        h.engine.removeSubsystem(world);
        h.engine.withdraw<engine::PhysicsWorld>(world);
    }
};

void BM_Rays1000x30(benchmark::State& state) {
    Forest f;
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(5, kSize - 5), angle(0, 2 * kPi), dip(-0.3f, 0.05f);
    struct Ray {
        Vec3 o, d;
    };
    std::vector<Ray> rays(1000);
    for (auto& r : rays) {
        float x = pos(rng), z = pos(rng), a = angle(rng);
        r = {{x, groundHeight(x, z) + 1.6f, z}, {std::cos(a), dip(rng), std::sin(a)}};
    }
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += f.world.raycast(r.o, r.d, hit, 30.0f);
        }
    }
    state.counters["hitShare"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Rays1000x30)->Unit(benchmark::kMicrosecond);

void BM_ControllerMoves1000(benchmark::State& state) {
    Forest f;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(5, kSize - 5);
    std::vector<CharacterController*> players;
    for (int i = 0; i < 1000; ++i) {
        auto& o = f.h.engine.scenes().activeScene().createObject("Player");
        float x = pos(rng), z = pos(rng);
        o.transform().setPosition({x, groundHeight(x, z) + 0.05f, z});
        auto& cc = o.addComponent<CharacterController>();
        cc.radius = 0.4f;
        cc.height = 1.8f;
        cc.center = {0, 0.9f, 0};
        players.push_back(&cc);
    }
    f.h.step();
    const float dt = 1.0f / 60.0f;
    // The loop calls move without stepping the engine, so the frame time is set by hand to match
    // the dt used in the displacements.
    f.h.engine.time().deltaTime = dt;
    int frame = 0;
    for (auto _ : state) {
        // Each walks a slow circle at running speed, with gravity folded into the same move.
        const float a = 0.02f * static_cast<float>(frame++);
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The index shifts the phase, so characters head in different directions within the
            // same frame.
            float ai = a + static_cast<float>(i);
            players[i]->move(Vec3(std::cos(ai) * 5.5f * dt, -2.0f * dt, std::sin(ai) * 5.5f * dt));
        }
    }
    int grounded = 0;
    for (auto* p : players) grounded += p->isGrounded();
    state.counters["groundedShare"] = grounded / 1000.0;
}
BENCHMARK(BM_ControllerMoves1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
