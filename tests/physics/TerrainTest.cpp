// The ground read from its own grid: rays agree with Bullet's heightfield, a walker agrees with the same
// ground built as a triangle mesh, and the quick ground contact agrees with the general capsule test.
#include <bullet/BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <bullet/btBulletCollisionCommon.h>

#include <cmath>
#include <random>

#include "PhysicsFixture.hpp"
#include "engine/physics/CharacterController.hpp"
#include "engine/physics/Geometry.hpp"
#include "engine/physics/PhysicsInternal.hpp"
#include "engine/physics/Terrain.hpp"

using namespace engine;
using vtest::PhysicsFixture;

namespace {

constexpr int kSide = 17;

// Bumps steep enough that which diagonal splits a cell changes where a ray lands; walkers get gentler ones
// (steeper than the slope limit, a walk turns on which of two touching faces is met first).
std::vector<float> bumpyHeights(float amplitude = 1.5f) {
    std::vector<float> h(kSide * kSide);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            h[static_cast<std::size_t>(z * kSide + x)] =
                amplitude * (std::sin(0.9f * static_cast<float>(x)) * std::cos(0.7f * static_cast<float>(z)) +
                             0.2f * static_cast<float>((x * 7 + z * 13) % 5));
    return h;
}
constexpr float kGentle = 0.35f;

struct Placement {
    const char* name;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 center;
    float cellSize;
};

const Placement kPlacements[] = {
    {"plain", {0, 0, 0}, Quat(1, 0, 0, 0), Vec3(1), Vec3(0), 1.0f},
    {"movedWithOffsetAndWideCells", {-20, 3, 7}, Quat(1, 0, 0, 0), Vec3(1), {1, -2, 0.5f}, 2.5f},
    {"scaledUnevenly", {5, 0, -5}, Quat(1, 0, 0, 0), {2, 0.5f, 1.5f}, Vec3(0), 1.0f},
    {"turnedAboutUp", {0, 0, 0}, angleAxis(30, {0, 1, 0}), Vec3(1), Vec3(0), 1.0f},
    {"tilted", {2, 1, 0}, angleAxis(20, glm::normalize(Vec3(1, 0, 1))), Vec3(1), Vec3(0), 1.5f},
};

SceneObject& addGround(Scene& s, const Placement& p) {
    auto& o = s.createObject("Ground");
    o.transform().setPosition(p.position);
    o.transform().setRotation(p.rotation);
    o.transform().setLocalScale(p.scale);
    auto& hf = o.addComponent<HeightfieldCollider>();
    hf.center = p.center;
    hf.setHeights(kSide, kSide, bumpyHeights(), p.cellSize);
    return o;
}

// Bullet's own heightfield, set up the way our world used to hand rays to it.
struct BulletGround {
    std::vector<float> heights = bumpyHeights();
    std::unique_ptr<btHeightfieldTerrainShape> shape;
    btCollisionObject object;

    explicit BulletGround(const Placement& p, const Transform& t) {
        auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        const float top = std::max(*hi, *lo + 1e-3f);
        shape = std::make_unique<btHeightfieldTerrainShape>(kSide, kSide, heights.data(), *lo, top, 1, false);
        const Vec3 s = glm::abs(t.lossyScale());
        shape->setLocalScaling(btVector3(p.cellSize * s.x, s.y, p.cellSize * s.z));
        const float half = 0.5f * static_cast<float>(kSide - 1) * p.cellSize;
        const Vec3 origin = t.transformPoint(p.center + Vec3(half, 0.5f * (*lo + top), half));
        const Quat r = t.rotation();
        object.setCollisionShape(shape.get());
        object.setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), btVector3(origin.x, origin.y, origin.z)));
    }

    bool raycast(Vec3 o, Vec3 d, float reach, float& t, Vec3& n) {
        const btVector3 from(o.x, o.y, o.z), to(o.x + d.x * reach, o.y + d.y * reach, o.z + d.z * reach);
        btCollisionWorld::ClosestRayResultCallback rc(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object, shape.get(),
                                        object.getWorldTransform(), rc);
        if (!rc.hasHit()) return false;
        t = rc.m_closestHitFraction * reach;
        n = glm::normalize(Vec3(rc.m_hitNormalWorld.x(), rc.m_hitNormalWorld.y(), rc.m_hitNormalWorld.z()));
        if (glm::dot(n, d) > 0) n = -n;
        return true;
    }
};

class TerrainRays : public ::testing::TestWithParam<Placement>, public PhysicsFixture {};

TEST_P(TerrainRays, LandWhereBulletsHeightfieldSays) {
    const Placement& p = GetParam();
    load([&](Scene& s) { addGround(s, p); });
    BulletGround bullet(p, find("Ground").transform());
    const Transform& t = find("Ground").transform();
    const float extent = static_cast<float>(kSide - 1) * p.cellSize;

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> along(-0.2f * extent, 1.2f * extent), height(-4, 6), unit(-1, 1);
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        // Origins above, inside and below the bumps (in the ground's own frame), rays every which way,
        // some straight down and some flat along the grid lines.
        Vec3 local(along(rng), height(rng), along(rng));
        Vec3 d(unit(rng), unit(rng), unit(rng));
        if (i % 10 == 0) d = Vec3(0, -1, 0);
        if (i % 17 == 0) local.z = std::round(local.z / p.cellSize) * p.cellSize, d = Vec3(1, -0.2f, 0);
        if (glm::length(d) < 1e-3f) continue;
        d = glm::normalize(t.rotation() * d);
        const Vec3 o = t.transformPoint(p.center + local / glm::max(glm::abs(t.lossyScale()), Vec3(1e-3f)));
        float tb = 0;
        Vec3 nb{0};
        const bool want = bullet.raycast(o, d, 30, tb, nb);
        RaycastHit hit;
        const bool got = world.raycast(o, d, hit, 30);
        // A ray that only grazes the ground at its very end may fall either way.
        if (want != got && want && tb > 29.99f) continue;
        ASSERT_EQ(got, want) << "ray " << i;
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(hit.distance, tb, 2e-3f) << "ray " << i;
        // On an edge between two faces either face's normal is right.
        const Vec3 g = (Vec3(t.worldToLocal() * Vec4(hit.point, 1)) - p.center) / p.cellSize;
        const float fx = g.x - std::floor(g.x), fz = g.z - std::floor(g.z);
        const bool onEdge = std::min({fx, 1 - fx, fz, 1 - fz, std::abs(fx + fz - 1)}) < 0.02f;
        if (!onEdge) {
            EXPECT_GT(glm::dot(hit.normal, nb), 0.999f) << "ray " << i;
        }
        EXPECT_EQ(hit.object, &find("Ground"));
    }
    // Both kinds of case were really exercised.
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
}

INSTANTIATE_TEST_SUITE_P(Physics, TerrainRays, ::testing::ValuesIn(kPlacements),
                         [](const auto& tp) { return std::string(tp.param.name); });

class TerrainGround : public ::testing::Test, public PhysicsFixture {};

TEST_F(TerrainGround, RaysDownGridLinesAndThroughSamplesDoNotSlipThrough) {
    load([&](Scene& s) { addGround(s, kPlacements[0]); });
    const auto heights = bumpyHeights();
    auto at = [&](int x, int z) { return heights[static_cast<std::size_t>(z * kSide + x)]; };
    struct Probe {
        float x, z, height;
    };
    // Samples, edge midpoints and the middle of a cell's split, where two or more faces meet.
    const Probe probes[] = {
        {3, 5, at(3, 5)},
        {3.5f, 5, 0.5f * (at(3, 5) + at(4, 5))},
        {3, 5.5f, 0.5f * (at(3, 5) + at(3, 6))},
        {3.5f, 5.5f, 0.5f * (at(4, 5) + at(3, 6))},
        {16, 16, at(16, 16)},
        {0, 0, at(0, 0)},
    };
    for (const Probe& p : probes) {
        RaycastHit hit;
        ASSERT_TRUE(world.raycast({p.x, 20, p.z}, {0, -1, 0}, hit, 100)) << p.x << " " << p.z;
        EXPECT_NEAR(hit.point.y, p.height, 1e-3f) << p.x << " " << p.z;
        // And from below, the ground is still there.
        ASSERT_TRUE(world.raycast({p.x, -20, p.z}, {0, 1, 0}, hit, 100)) << p.x << " " << p.z;
        EXPECT_NEAR(hit.point.y, p.height, 1e-3f) << p.x << " " << p.z;
    }
    // Just past the last sample there is no ground.
    RaycastHit hit;
    EXPECT_FALSE(world.raycast({16.01f, 20, 8}, {0, -1, 0}, hit, 100));
}

// ---- A walker on the heightfield and on the same ground as a mesh ----

struct Walk {
    const char* name;
    Vec3 start;
    Vec3 velocity;  // horizontal, units per second
    int frames;
};

const Walk kWalks[] = {
    {"acrossTheBumps", {3.2f, 0, 3.7f}, {3.0f, 0, 1.0f}, 120},
    {"alongAGridLine", {2.0f, 0, 8.0f}, {4.0f, 0, 0}, 90},
    {"diagonallyOverCellSplits", {2.5f, 0, 2.5f}, {2.5f, 0, 2.5f}, 120},
    {"standingStill", {8.3f, 0, 8.1f}, {0, 0, 0}, 60},
    {"runningFast", {1.5f, 0, 12.0f}, {5.5f, 0, -3.0f}, 100},
};

std::vector<Vec3> gridVertices(const std::vector<float>& h) {
    std::vector<Vec3> v;
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x)
            v.emplace_back(static_cast<float>(x), h[static_cast<std::size_t>(z * kSide + x)], static_cast<float>(z));
    return v;
}

std::vector<unsigned> gridIndices() {
    std::vector<unsigned> idx;
    auto at = [](int x, int z) { return static_cast<unsigned>(z * kSide + x); };
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x)
            idx.insert(idx.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return idx;
}

struct WalkResult {
    std::vector<Vec3> path;
    int groundedFrames = 0;
};

WalkResult walk(const Walk& w, bool asMesh, const std::vector<float>& heights = bumpyHeights(kGentle),
               engine::PhysicsWorld::Shortcuts shortcuts = {}) {
    PhysicsFixture f;
    f.world.shortcuts() = shortcuts;
    CharacterController* cc = nullptr;
    f.load([&](Scene& s) {
        auto& g = s.createObject("Ground");
        if (asMesh)
            g.addComponent<MeshCollider>().setMesh(gridVertices(heights), gridIndices());
        else
            g.addComponent<HeightfieldCollider>().setHeights(kSide, kSide, heights, 1.0f);
        auto& o = s.createObject("Player");
        o.transform().setPosition(w.start + Vec3(0, 1.5f, 0));
        cc = &o.addComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
    });
    WalkResult out;
    const float dt = 1.0f / 60.0f;
    float fall = 0;
    for (int i = 0; i < w.frames; ++i) {
        f.h.engine.time().deltaTime = dt;
        fall -= 9.81f * dt;
        cc->move(w.velocity * dt + Vec3(0, fall * dt, 0));
        if (cc->isGrounded()) fall = -2, ++out.groundedFrames;
        out.path.push_back(cc->transform().position());
    }
    return out;
}

class TerrainWalks : public ::testing::TestWithParam<Walk> {};

TEST_P(TerrainWalks, FollowTheSamePathAsOnTheGroundBuiltAsAMesh) {
    const Walk& w = GetParam();
    const WalkResult ground = walk(w, false), mesh = walk(w, true);
    ASSERT_EQ(ground.path.size(), mesh.path.size());
    for (std::size_t i = 0; i < ground.path.size(); ++i)
        ASSERT_LT(glm::length(ground.path[i] - mesh.path[i]), 2e-3f) << "frame " << i;
    EXPECT_EQ(ground.groundedFrames, mesh.groundedFrames);
    // It landed and walked on the bumps rather than falling through them.
    EXPECT_GT(ground.groundedFrames, w.frames / 2);
    const Vec3 end = ground.path.back();
    const float groundHere = [&] {
        HeightfieldCollider probe;
        probe.setHeights(kSide, kSide, bumpyHeights(kGentle), 1.0f);
        return probe.heightAt(end.x, end.z);
    }();
    EXPECT_GT(end.y, groundHere - 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, TerrainWalks, ::testing::ValuesIn(kWalks),
                         [](const auto& tp) { return std::string(tp.param.name); });

// ---- The quick ground contact against the general capsule-triangle test ----

TEST(CapsuleOverGround, QuickContactMatchesTheGeneralTest) {
    using namespace engine::physics_detail;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(-1, 1), up(0, 1);
    int compared = 0, touching = 0;
    for (int i = 0; i < 3000; ++i) {
        // A ground triangle about a metre across, tilted up to ~60 degrees, and an upright capsule whose
        // bottom end is above all three corners.
        const Vec3 base(unit(rng), 0, unit(rng));
        Vec3 a = base + Vec3(0, 0.6f * unit(rng), 0), b = base + Vec3(1, 0.8f * unit(rng), 0.2f * unit(rng)),
             c = base + Vec3(0.3f * unit(rng), 0.8f * unit(rng), 1);
        const float r = 0.3f + 0.2f * up(rng);
        const float top = std::max({a.y, b.y, c.y});
        const Vec3 bottom(base.x + 1.4f * unit(rng), top + 0.5f * up(rng) * r + 1e-4f, base.z + 1.4f * unit(rng));
        const CapsuleShape cap{bottom, bottom + Vec3(0, 1.0f, 0), r};
        const Vec3 side = bottom + Vec3(0, 1e4f, 0);
        const Vec3 q = closestOnTriangle(cap.a, a, b, c);
        const Contact general = capsuleVsTriangle(cap, a, b, c, side);
        const Contact quick = capsuleVsTriangleBelow(cap, a, b, c, side, q);
        ++compared;
        // Both report "no contact" alike (up to the general test's search tolerance); where there is one
        // they agree.
        const bool generalNone = general.depth <= -0.05f, quickNone = quick.depth <= -0.05f;
        if (generalNone != quickNone) ADD_FAILURE() << "case " << i << ": " << general.depth << " vs " << quick.depth;
        if (generalNone || quickNone) continue;
        ++touching;
        EXPECT_NEAR(quick.depth, general.depth, 1e-3f) << "case " << i;
        EXPECT_GT(glm::dot(quick.n, general.n), 0.999f) << "case " << i;
        EXPECT_GT(glm::dot(quick.surface, general.surface), 0.9999f) << "case " << i;
    }
    EXPECT_GT(touching, compared / 10);
}

// ---- Even ground: one face under the feet stands for the triangles around it ----

using GroundFn = float (*)(float x, float z);

struct EvenGround {
    const char* name;
    GroundFn height;
};

// Smooth enough that the face under the feet is often taken alone, curved enough that it sometimes is not.
const EvenGround kEvenGrounds[] = {
    {"flat", [](float, float) { return 0.0f; }},
    {"tiltedPlane", [](float x, float z) { return 0.35f * x + 0.2f * z; }},
    {"swell", [](float x, float z) { return 0.5f * std::sin(0.12f * x) + 0.3f * std::cos(0.1f * z); }},
    {"hollow", [](float x, float z) { return 0.003f * ((x - 8) * (x - 8) + (z - 8) * (z - 8)); }},
    {"crest", [](float x, float z) { return -0.004f * ((x - 8) * (x - 8) + (z - 8) * (z - 8)); }},
    {"steepPlane", [](float x, float) { return 0.95f * x; }},
};
// Walks that stay on the grid (the tilted planes climb off it, where a heightfield and a mesh part ways).
const EvenGround kWalkableGrounds[] = {kEvenGrounds[0], kEvenGrounds[2], kEvenGrounds[3], kEvenGrounds[4]};

std::vector<float> sampled(GroundFn f) {
    std::vector<float> h(kSide * kSide);
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) h[static_cast<std::size_t>(z * kSide + x)] = f(static_cast<float>(x), static_cast<float>(z));
    return h;
}

class EvenGroundWalks : public ::testing::TestWithParam<EvenGround> {};

// Walkers that take the face under their feet keep to the path of those that take every triangle.
TEST_P(EvenGroundWalks, FollowTheSamePathAsByTheTriangleTestsAlone) {
    const auto heights = sampled(GetParam().height);
    for (const Walk& w : kWalks) {
        const WalkResult quick = walk(w, false, heights);
        const WalkResult exact = walk(w, false, heights, {.evenGroundContacts = false});
        const WalkResult mesh = walk(w, true, heights);
        ASSERT_EQ(quick.path.size(), exact.path.size());
        for (std::size_t i = 0; i < quick.path.size(); ++i) {
            ASSERT_LT(glm::length(quick.path[i] - exact.path[i]), 1e-3f) << w.name << " frame " << i;
            // The same ground as a mesh, met by the general triangle test, stays near too.
            ASSERT_LT(glm::length(quick.path[i] - mesh.path[i]), 2e-3f) << w.name << " frame " << i;
        }
        EXPECT_EQ(quick.groundedFrames, exact.groundedFrames) << w.name;
    }
}

// Gravity folded into the walk: one slanted step over open ground ends where walking and then dropping do.
TEST_P(EvenGroundWalks, OneSlantedStepEndsWhereTheWalkThenTheDropDo) {
    const auto heights = sampled(GetParam().height);
    for (const Walk& w : kWalks) {
        const WalkResult slanted = walk(w, false, heights);
        const WalkResult twoSteps = walk(w, false, heights, {.slantedSteps = false});
        ASSERT_EQ(slanted.path.size(), twoSteps.path.size());
        for (std::size_t i = 0; i < slanted.path.size(); ++i)
            ASSERT_LT(glm::length(slanted.path[i] - twoSteps.path[i]), 1e-4f) << w.name << " frame " << i;
        EXPECT_EQ(slanted.groundedFrames, twoSteps.groundedFrames) << w.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, EvenGroundWalks, ::testing::ValuesIn(kWalkableGrounds),
                         [](const auto& tp) { return std::string(tp.param.name); });

class EvenGroundContact : public ::testing::TestWithParam<EvenGround> {};

// Where the face is taken alone, a ball over it touches as deep as the nearest of all the triangles around.
TEST_P(EvenGroundContact, MatchesTheNearestTriangle) {
    using namespace engine::physics_detail;
    const auto heights = sampled(GetParam().height);
    Terrain t;
    t.width = t.depth = kSide;
    t.heights = heights.data();
    t.origin = {-3, 1.5f, 2};  // off the world origin, so a forgotten offset shows
    const float r = 0.4f, reach = 0.42f, above = 5e-3f, below = 0.02f, minUp = std::cos(glm::radians(40.0f));
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-0.5f, static_cast<float>(kSide) + 0.5f), lift(-0.05f, 0.45f);
    int even = 0;
    for (int i = 0; i < 400; ++i) {
        const float lx = across(rng), lz = across(rng);
        GroundPlane plane;
        if (!t.evenGround(lx + t.origin.x, lz + t.origin.z, reach, above, below, minUp, plane)) continue;
        ++even;
        // Near the rim the triangle tests must decide.
        ASSERT_GE(std::min(lx, lz), reach - 1e-4f) << i;
        ASSERT_LE(std::max(lx, lz), static_cast<float>(kSide - 1) - reach + 1e-4f) << i;
        const Vec3 p(lx + t.origin.x, GetParam().height(lx, lz) + t.origin.y + r + lift(rng), lz + t.origin.z);
        if (!t.footOnFace(p, reach, above, below, minUp, plane)) continue;
        float nearest = -1e9f;
        t.forTriangles(p - Vec3(reach), p + Vec3(reach), [&](Vec3 a, Vec3 b, Vec3 c) {
            const Vec3 q = closestOnTriangle(p, a, b, c);
            nearest = std::max(nearest, r - glm::length(p - q));
        });
        const float quick = r - (glm::dot(plane.n, p) - plane.offset);
        if (nearest <= -(reach - r) && quick <= -(reach - r)) continue;  // both out of touch
        EXPECT_NEAR(quick, nearest, above) << i;
        EXPECT_GE(plane.n.y, minUp);
    }
    const std::string name = GetParam().name;
    // The shortcut applies to planes and gentle curves, and never to a face steeper than asked for.
    if (name == "steepPlane")
        EXPECT_EQ(even, 0);
    else
        EXPECT_GT(even, 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, EvenGroundContact, ::testing::ValuesIn(kEvenGrounds),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(EvenGroundContact, LeavesBumpyAndTiltedGroundToTheTriangles) {
    using namespace engine::physics_detail;
    const auto bumpy = bumpyHeights(kGentle);
    Terrain t;
    t.width = t.depth = kSide;
    t.heights = bumpy.data();
    GroundPlane plane;
    int even = 0;
    for (float x = 1; x < kSide - 1; x += 0.37f)
        for (float z = 1; z < kSide - 1; z += 0.41f) even += t.evenGround(x, z, 0.42f, 5e-3f, 0.02f, 0.5f, plane);
    EXPECT_EQ(even, 0);
    const auto flat = sampled([](float, float) { return 0.0f; });
    t.heights = flat.data();
    EXPECT_TRUE(t.evenGround(8.3f, 8.1f, 0.42f, 5e-3f, 0.02f, 0.5f, plane));
    EXPECT_NEAR(plane.n.y, 1.0f, 1e-6f);
    t.rotated = true;
    EXPECT_FALSE(t.evenGround(8.3f, 8.1f, 0.42f, 5e-3f, 0.02f, 0.5f, plane));
}

}  // namespace

// A walker keeps its last look at the ground between moves; an edited or moved ground is looked at anew.
TEST_F(TerrainGround, WalkerFollowsGroundThatIsRaisedOrMovedUnderIt) {
    HeightfieldCollider* ground = nullptr;
    CharacterController* cc = nullptr;
    load([&](Scene& s) {
        auto& g = s.createObject("Ground");
        ground = &g.addComponent<HeightfieldCollider>();
        ground->setHeights(kSide, kSide, std::vector<float>(kSide * kSide, 0.0f), 1.0f);
        auto& o = s.createObject("Player");
        o.transform().setPosition({8.3f, 0.01f, 8.1f});
        cc = &o.addComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
    });
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) {
            cc->move({0, -0.05f, 0});
            h.step();
        }
        return cc->transform().position().y;
    };
    EXPECT_NEAR(settle(), 0.0f, 0.03f);
    ground->setHeights(kSide, kSide, std::vector<float>(kSide * kSide, 0.5f), 1.0f);
    h.step();
    EXPECT_NEAR(settle(), 0.5f, 0.03f);
    ground->transform().setPosition({0, 0.25f, 0});
    h.step();
    EXPECT_NEAR(settle(), 0.75f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
}
