// checkSphere: the grounded test's sphere against ground of every kind, masks and hidden ground.
#include "PhysicsFixture.hpp"

using namespace engine;
using vtest::PhysicsFixture;

namespace {

// One row of the ground table. The ground string picks the branch in build, and together with name
// it forms the test's name, so the pair must be unique.
struct SphereCase {
    const char* name;
    const char* ground;  // "box", "heightfield", "mesh"
    float height;        // sphere centre above the ground surface at (0, 0)
    LayerMask mask;
    bool overlaps;
};

class CheckSphere : public ::testing::TestWithParam<SphereCase>, public PhysicsFixture {
protected:
    // Each kind puts its surface at y = 0 around the origin, so a case's height is simply the
    // sphere's y. The box is 1 thick and centred at -0.5, which puts its top at 0. Any string
    // other than the first two builds the mesh.
    void build(Scene& s, const std::string& kind) {
        auto& g = s.createObject("Ground");
        g.setLayer(4);
        if (kind == "box") {
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<BoxCollider>().size = {20, 1, 20};
        } else if (kind == "heightfield") {
            // 21 samples one unit apart span 20 units from the object's corner, so shifting by -10
            // centres the field under the sphere.
            g.transform().setPosition({-10, 0, -10});
            g.addComponent<HeightfieldCollider>().setHeights(21, 21, std::vector<float>(441, 0.0f), 1.0f);
        } else {
            g.addComponent<MeshCollider>().setMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                                                   {0, 2, 1, 0, 3, 2});
        }
    }
};

TEST_P(CheckSphere, TouchesGroundOnlyWithinItsRadius) {
    const SphereCase& c = GetParam();
    load([&](Scene& s) { build(s, c.ground); });
    // The offsets 0.3 and 0.2 keep the sphere off the mesh's diagonal and off the heightfield's
    // sample points, so the contact is inside a triangle.
    EXPECT_EQ(world.checkSphere({0.3f, c.height, 0.2f}, 0.5f, c.mask), c.overlaps);
}

std::vector<SphereCase> sphereCases() {
    std::vector<SphereCase> out;
    for (const char* g : {"box", "heightfield", "mesh"}) {
        out.push_back({"standing", g, 0.4f, kAllLayers, true});
        out.push_back({"barelyTouching", g, 0.49f, kAllLayers, true});
        out.push_back({"airborne", g, 0.6f, kAllLayers, false});
        out.push_back({"groundLayerInMask", g, 0.4f, layerBit(4), true});
        out.push_back({"groundLayerNotInMask", g, 0.4f, ~layerBit(4), false});
    }
    // The box spans y = -1 to 0, so this centre is 0.3 below its top.
    out.push_back({"centreInsideSolidBox", "box", -0.3f, kAllLayers, true});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Physics, CheckSphere, ::testing::ValuesIn(sphereCases()), [](const auto& tp) {
    return std::string(tp.param.ground) + "_" + tp.param.name;
});

class CheckSphereScene : public ::testing::Test, public PhysicsFixture {
protected:
    void SetUp() override {
        load([](Scene& s) {
            box(s, "Rock", {0, 0, 0}, Vec3(1));
            s.createObject("Ball").addComponent<SphereCollider>().radius = 0.5f;
            s.find("Ball")->transform().setPosition({5, 0, 0});
            // Post and Tree keep their components' default sizes, and the probes below depend on
            // them.
            auto& cap = s.createObject("Post").addComponent<CapsuleCollider>();
            cap.object().transform().setPosition({-5, 0, 0});
            auto& tree = s.createObject("Tree").addComponent<CylinderCollider>();
            tree.object().transform().setPosition({0, 0, 5});
        });
    }
};

TEST_F(CheckSphereScene, EachPrimitiveShapeIsFoundNearItsSurface) {
    struct Probe {
        Vec3 at;
        bool overlaps;
    } probes[] = {
        {{0, 0, 0.9f}, true},  {{0, 0, 1.1f}, false},    // box face at 0.5, radius 0.5
        {{5.9f, 0, 0}, true},  {{6.1f, 0, 0}, false},    // sphere surface at 5.5
        {{-5, 1.4f, 0}, true}, {{-5, 1.6f, 0}, false},   // capsule top at 1
        {{0, 0, 5.9f}, true},  {{0, 0, 6.1f}, false},    // cylinder side at 5.5
        {{0.7f, 0.7f, 0.7f}, true}, {{0.9f, 0.9f, 0.9f}, false},  // box corner
    };
    // The corner pair tests true distance: 0.7 is 0.2 past the corner on each axis, 0.35 away,
    // while 0.9 is 0.4 past on each axis but 0.69 away, beyond the 0.5 radius.
    for (const Probe& p : probes)
        EXPECT_EQ(world.checkSphere(p.at, 0.5f), p.overlaps) << p.at.x << "," << p.at.y << "," << p.at.z;
}

// No frame runs between a change and its query, so each must take effect at once. The other shapes
// stand 5 units off and cannot answer instead.
TEST_F(CheckSphereScene, TriggersAndHiddenCollidersDoNotCount) {
    find("Rock").getComponent<Collider>()->isTrigger = true;
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, 0.5f));
    find("Tree").setActive(false);
    EXPECT_FALSE(world.checkSphere({0, 0, 5}, 0.5f));
    find("Tree").setActive(true);
    EXPECT_TRUE(world.checkSphere({0, 0, 5}, 0.5f));
}

// The centre is inside Rock, so only the radius can make these fail. Squaring -1 would turn it
// into a valid reach of 1.
TEST_F(CheckSphereScene, BadRadiusFindsNothing) {
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, -1.0f));
    EXPECT_FALSE(world.checkSphere({0, 0, 0}, std::nanf("")));
}

}  // namespace
