// Rays: reach, masks, every shape kind, and which colliders a ray must not see.
#include <cmath>

#include "PhysicsFixture.hpp"
#include "engine/physics/CharacterController.hpp"

using namespace engine;
using vtest::PhysicsFixture;

namespace {

// ---- Reach and layers, against a unit box whose near face is `nearFace` units ahead ----

struct ReachCase {
    const char* name;
    float nearFace;
    // Measured in world units whatever the direction's length, as the two cases with unusual
    // directionLength values check.
    float maxDistance;
    int layer;
    LayerMask mask;
    float directionLength;  // rays need not be unit length
    bool hits;
};

class RayReach : public ::testing::TestWithParam<ReachCase>, public PhysicsFixture {};

TEST_P(RayReach, HitsOnlyWithinReachAndMask) {
    const ReachCase& c = GetParam();
    // The box is one unit deep, so its centre sits half a unit behind the near face: nearFace 2.4
    // gives a centre at z = 2.9.
    load([&](Scene& s) { box(s, "Page", {0, 1, c.nearFace + 0.5f}, Vec3(1), "Page", c.layer); });
    RaycastHit hit;
    const bool got = world.raycast({0, 1, 0}, {0, 0, c.directionLength}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.hits);
    // On a miss the contents of hit are not checked, so callers get no promise about them from
    // this test.
    if (!got) return;
    EXPECT_NEAR(hit.distance, c.nearFace, 1e-4f);
    EXPECT_NEAR(hit.point.z, c.nearFace, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.tag(), "Page");
    EXPECT_EQ(hit.object, scene().find("Page"));
    EXPECT_EQ(hit.collider, hit.object->getComponent<Collider>());
}

// The 2.4 and 2.6 faces bracket a reach of 2.5. With a direction of length 40, a distance counted
// in direction lengths would come out as 0.06 instead of 2.4, and the zero direction must give a
// plain miss.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayReach,
    ::testing::Values(ReachCase{"at2_4WithinReach", 2.4f, 2.5f, 0, kDefaultRaycastLayers, 1, true},
                      ReachCase{"at2_6BeyondReach", 2.6f, 2.5f, 0, kDefaultRaycastLayers, 1, false},
                      ReachCase{"justWithinReach", 2.49f, 2.5f, 0, kDefaultRaycastLayers, 1, true},
                      ReachCase{"unlimitedFarAway", 900.0f, kInfinity, 0, kDefaultRaycastLayers, 1, true},
                      ReachCase{"longDirectionVector", 2.4f, 2.5f, 0, kDefaultRaycastLayers, 40, true},
                      ReachCase{"shortDirectionVector", 2.6f, 2.5f, 0, kDefaultRaycastLayers, 0.01f, false},
                      ReachCase{"layerInMask", 2.0f, 2.5f, 8, layerBit(8), 1, true},
                      ReachCase{"layerNotInMask", 2.0f, 2.5f, 8, layerBit(9), 1, false},
                      ReachCase{"ignoreRaycastSkippedByDefault", 2.0f, 2.5f, kIgnoreRaycastLayer,
                                kDefaultRaycastLayers, 1, false},
                      ReachCase{"ignoreRaycastSeenWithAllLayers", 2.0f, 2.5f, kIgnoreRaycastLayer, kAllLayers, 1,
                                true},
                      ReachCase{"emptyMask", 2.0f, 2.5f, 0, 0, 1, false},
                      ReachCase{"zeroReach", 2.0f, 0.0f, 0, kDefaultRaycastLayers, 1, false},
                      ReachCase{"zeroDirection", 2.0f, 2.5f, 0, kDefaultRaycastLayers, 0, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

// ---- Every shape kind, hit where geometry says ----

struct ShapeCase {
    // Expected values for one ray. The normal must be unit length, because the test compares it by
    // dot product, and distance is in world units from origin.
    const char* name;
    std::function<void(Scene&)> build;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
};

// The ray at world x = 0 lands on sample column 5, where the height is 0.5, so from y = 3 it
// travels 2.5. A rise of 0.1 per unit gives the normal (-0.1, 1, 0) before normalising.
void heightRamp(Scene& s) {
    // 11 x 11 samples, one unit apart, rising 0.1 per unit along x: height(x) = 0.1x; origin moved to (-5, 0, -5).
    auto& o = s.createObject("Ground");
    o.transform().setPosition({-5, 0, -5});
    std::vector<float> h(121);
    for (int z = 0; z < 11; ++z)
        for (int x = 0; x < 11; ++x) h[static_cast<std::size_t>(z * 11 + x)] = 0.1f * static_cast<float>(x);
    o.addComponent<HeightfieldCollider>().setHeights(11, 11, std::move(h), 1.0f);
}

// Each builder makes a single Target, so nothing else can be hit. Distances follow from the sizes:
// the scaled box is 4 wide, so its face is at 5 - 2 = 3, and the offset one is centred at 7 with
// its face at 6.5. The default capsule has radius 0.5 and ends 1 unit from its centre.
const ShapeCase kShapes[] = {
    {"box", [](Scene& s) { PhysicsFixture::box(s, "Target", {0, 0, 5}, {2, 2, 2}); }, {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
    {"rotatedBoxCorner",
     [](Scene& s) {
         // Turned 45 degrees, the box points an edge at the ray, at z = 5 - sqrt(2). Aiming 0.2 to
         // the side avoids that edge, where the normal would be ambiguous, and meets the sloping
         // face 0.2 further on, at about 3.79.
         auto& o = PhysicsFixture::box(s, "Target", {0, 0, 5}, {2, 2, 2});
         o.transform().setRotation(angleAxis(45, {0, 1, 0}));
     },
     {0.2f, 0, 0}, {0, 0, 1}, 5.2f - std::sqrt(2.0f), glm::normalize(Vec3(1, 0, -1))},
    {"scaledBox",
     [](Scene& s) { PhysicsFixture::box(s, "Target", {0, 0, 5}, {1, 1, 1}).transform().setLocalScale(Vec3(4)); },
     {0, 0, 0}, {0, 0, 1}, 3, {0, 0, -1}},
    {"boxCenterOffset",
     [](Scene& s) { PhysicsFixture::box(s, "Target", {0, 0, 5}, {1, 1, 1}).getComponent<BoxCollider>()->center = {0, 0, 2}; },
     {0, 0, 0}, {0, 0, 1}, 6.5f, {0, 0, -1}},
    {"sphere",
     [](Scene& s) { s.createObject("Target").addComponent<SphereCollider>().radius = 1; },
     {-5, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
    {"capsuleSide",
     [](Scene& s) { s.createObject("Target").addComponent<CapsuleCollider>(); },
     {0, 0.3f, -5}, {0, 0, 1}, 4.5f, {0, 0, -1}},
    {"capsuleTopCap",
     [](Scene& s) { s.createObject("Target").addComponent<CapsuleCollider>(); },
     {0, 10, 0}, {0, -1, 0}, 9, {0, 1, 0}},
    {"lyingCapsuleEnd",
     [](Scene& s) { s.createObject("Target").addComponent<CapsuleCollider>().vertical = false; },
     {0, 0, -5}, {0, 0, 1}, 4, {0, 0, -1}},
    {"treeTrunkSide",
     [](Scene& s) {
         // The trunk stands from y = 0 to 4, so a ray at y = 1 meets its side at x = -0.3, 2.7
         // units from the start.
         auto& o = s.createObject("Target");
         o.transform().setPosition({0, 2, 0});
         auto& c = o.addComponent<CylinderCollider>();
         c.radius = 0.3f;
         c.height = 4;
     },
     {-3, 1, 0}, {1, 0, 0}, 2.7f, {-1, 0, 0}},
    {"treeTrunkTop",
     [](Scene& s) {
         auto& c = s.createObject("Target").addComponent<CylinderCollider>();
         c.radius = 0.3f;
         c.height = 4;
     },
     {0.1f, 5, 0}, {0, -1, 0}, 3, {0, 1, 0}},
    {"heightfieldFromAbove", heightRamp, {0, 3, 0}, {0, -1, 0}, 2.5f, glm::normalize(Vec3(-0.1f, 1, 0))},
    {"meshWall",
     [](Scene& s) {
         // The winding gives these triangles a +z normal, yet the ray arrives from -z and expects
         // -z back: the wall is hit from behind and its normal faces the ray. The ray also runs
         // through the diagonal both triangles share, so a gap there would show as a miss.
         auto& o = s.createObject("Target");
         o.transform().setPosition({0, 0, 3});
         o.addComponent<MeshCollider>().setMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3});
     },
     {0, 0, 0}, {0, 0, 1}, 3, {0, 0, -1}},
};

class RayShapes : public ::testing::TestWithParam<ShapeCase>, public PhysicsFixture {};

// A dot product within 1e-3 of 1 allows the normal to be about 2.6 degrees off. The second ray
// stops 0.01 short, more than the 2e-3 distance tolerance, so a hit there would be a real error.
TEST_P(RayShapes, HitsAtTheSurface) {
    const ShapeCase& c = GetParam();
    load(c.build);
    RaycastHit hit;
    ASSERT_TRUE(world.raycast(c.origin, c.direction, hit, 100));
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
    // Just short of the surface there is nothing.
    EXPECT_FALSE(world.raycast(c.origin, c.direction, hit, c.distance - 0.01f));
}

INSTANTIATE_TEST_SUITE_P(Physics, RayShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& tp) { return std::string(tp.param.name); });

// ---- What rays do not see ----

class RayVisibility : public ::testing::Test, public PhysicsFixture {
protected:
    // The Vantor's eye at z = 0 looking at the player at z = 10, with a tree trunk half way.
    void SetUp() override {
        load([](Scene& s) {
            box(s, "Player", {0, 1, 10}, {0.6f, 1.8f, 0.6f}, "Player");
            auto& tree = s.createObject("Tree");
            tree.setTag("Tree");
            tree.transform().setPosition({0, 2, 5});
            auto& trunk = tree.addComponent<CylinderCollider>();
            trunk.radius = 0.4f;
            trunk.height = 4;
        });
    }
    // The ray runs along z at y = 1, through the trunk's front at z = 4.6 and then the player's at
    // 9.7. With the tree out of the way the answer therefore turns from Tree to Player, and
    // "nothing" would mean that the player was lost too.
    std::string firstTag() {
        RaycastHit hit;
        return world.raycast({0, 1, 0}, {0, 0, 1}, hit) ? hit.tag() : std::string("nothing");
    }
    SceneObject& tree() { return find("Tree"); }
};

TEST_F(RayVisibility, TreeBetweenBlocksTheLineOfSight) { EXPECT_EQ(firstTag(), "Tree"); }

// No frame is stepped between a move and its query, so the world must pick up the new transform by
// itself. At x = 3 the trunk, 0.4 in radius, is well clear of the ray.
TEST_F(RayVisibility, MovedTreeIsSeenInTheSameFrame) {
    tree().transform().setPosition({3, 2, 5});
    EXPECT_EQ(firstTag(), "Player");
    tree().transform().setPosition({0, 2, 5});
    EXPECT_EQ(firstTag(), "Tree");
}

// Covers the object's active flag and the collider's own enabled flag separately; the check in
// between shows that reactivating brings the collider back.
TEST_F(RayVisibility, HiddenOrDisabledTreeIsNotHit) {
    tree().setActive(false);
    EXPECT_EQ(firstTag(), "Player");
    tree().setActive(true);
    EXPECT_EQ(firstTag(), "Tree");
    tree().getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(firstTag(), "Player");
}

// The tree's own active flag is never touched, so the query has to take its ancestors into
// account.
TEST_F(RayVisibility, HiddenParentHidesChildCollider) {
    auto& holder = scene().createObject("Holder");
    tree().setParent(&holder, true);
    holder.setActive(false);
    EXPECT_EQ(firstTag(), "Player");
}

// Only the holder moves; the trunk leaves the ray's path because its world position follows the
// parent.
TEST_F(RayVisibility, ParentMoveCarriesChildCollider) {
    auto& holder = scene().createObject("Holder");
    tree().setParent(&holder, true);
    holder.transform().setPosition({5, 0, 0});
    EXPECT_EQ(firstTag(), "Player");
}

TEST_F(RayVisibility, DestroyedObjectIsGoneFromTheNextQuery) {
    tree().destroy();
    EXPECT_EQ(firstTag(), "Player");  // same frame, before the end-of-frame removal
    h.step();
    EXPECT_EQ(firstTag(), "Player");
    // Only the player's collider is left, which shows that the tree's was unregistered and not
    // merely skipped by queries.
    EXPECT_EQ(world.colliderCount(), 1u);
}

// The ray must pass through the trigger and go on to the player, not just end there with no hit.
TEST_F(RayVisibility, TriggerVolumesAreNeverHit) {
    tree().getComponent<Collider>()->isTrigger = true;
    EXPECT_EQ(firstTag(), "Player");
}

TEST_F(RayVisibility, RayFromInsideAColliderIgnoresIt) {
    // The eye sits inside the Vantor's own body.
    box(scene(), "Vantor", {0, 1, 0}, {1, 2, 1}, "Vantor");
    // With the tree off, the only thing before the player is the body around the eye, whose far
    // face at z = 0.5 must not be reported either.
    tree().setActive(false);
    EXPECT_EQ(firstTag(), "Player");
}

TEST_F(RayVisibility, CharacterControllerIsNotHit) {
    auto& body = scene().createObject("Body");
    body.transform().setPosition({0, 1, 2});
    body.addComponent<CharacterController>();
    tree().setActive(false);
    EXPECT_EQ(firstTag(), "Player");
}

// With no world provided, the free functions report no hit instead of failing. The sphere is
// centred inside the trunk, so it would overlap if the world were still reachable.
TEST_F(RayVisibility, FreeFunctionsUseTheCurrentEngine) {
    RaycastHit hit;
    EXPECT_TRUE(physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.tag(), "Tree");
    h.engine.withdraw<engine::PhysicsWorld>(world);
    EXPECT_FALSE(physics::raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(physics::checkSphere({0, 1, 5}, 1));
    // Restores the registration, since the fixture's destructor withdraws the world itself.
    h.engine.provide<engine::PhysicsWorld>(world);
}

}  // namespace
