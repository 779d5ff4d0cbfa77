/*
 * Checks the transform conventions and the turning helpers against values worked out by hand.
 * Forward is +Z, right is +X and up is +Y, and a child's world placement is its local one scaled,
 * rotated and then moved by its parent. The vector and quaternion forms of rotateTowards are
 * tested apart, since one takes its step in radians and the other in degrees.
 */
#include <gtest/gtest.h>

#include "harness/EngineHarness.hpp"

using namespace engine;

namespace {

// Compares each component within eps, as rotations leave small rounding errors. A failure is
// reported at the lines in here, not at the caller.
void expectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    vtest::EngineHarness h;
    Scene& scene() { return h.engine.scenes().activeScene(); }
};

TEST_F(TransformTest, AxesFollowRotationWithForwardAlongPlusZ) {
    auto& t = scene().createObject("t").transform();
    expectVec(t.forward(), {0, 0, 1});
    // A quarter turn about Y takes +Z to +X and +X to -Z, and leaves Y alone.
    t.rotate({0, 1, 0}, 90);
    expectVec(t.forward(), {1, 0, 0});
    expectVec(t.right(), {0, 0, -1});
    expectVec(t.up(), {0, 1, 0});
}

TEST_F(TransformTest, PitchingTheCameraPositiveLooksDown) {
    auto& t = scene().createObject("cam").transform();
    t.setLocalRotation(angleAxis(30, {1, 0, 0}));
    // For 30 degrees forward is about (0, -0.5, 0.87), so a positive pitch tips the view downward.
    EXPECT_LT(t.forward().y, 0.0f);
}

TEST_F(TransformTest, ParentCompositionOfPositionRotationAndScale) {
    auto& p = scene().createObject("p");
    auto& c = scene().createObject("c", &p);
    p.transform().setPosition({10, 0, 0});
    p.transform().setRotation(angleAxis(90, {0, 1, 0}));
    p.transform().setLocalScale({2, 2, 2});
    c.transform().setLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along x, giving
    // 12.
    expectVec(c.transform().position(), {12, 0, 0});
    expectVec(c.transform().forward(), {1, 0, 0});
    expectVec(c.transform().lossyScale(), {2, 2, 2});
    c.transform().setPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), which the turn about Y
    // leaves alone and the scale of 2 halves.
    expectVec(c.transform().localPosition(), {0, 2.5f, 0});
    expectVec(p.transform().inverseTransformPoint({10, 5, 0}), {0, 2.5f, 0});
}

TEST_F(TransformTest, LookAtFacesTheTargetWithUpKept) {
    auto& t = scene().createObject("v").transform();
    t.setPosition({0, 1, 0});
    t.lookAt({3, 1, 4});
    // The offset to the target is (3, 0, 4) with length 5, hence 0.6 and 0.8.
    expectVec(t.forward(), {0.6f, 0, 0.8f});
    expectVec(t.up(), {0, 1, 0});
    // Looking straight up does not produce NaNs.
    t.lookAt({0, 10, 0});
    // The direction is parallel to the up axis here, so their cross product is zero and
    // normalizing it would give NaN.
    EXPECT_FALSE(std::isnan(t.forward().x));
    expectVec(t.forward(), {0, 1, 0});
}

TEST_F(TransformTest, ChangingAParentBumpsTheChildsVersion) {
    auto& p = scene().createObject("p");
    auto& c = scene().createObject("c", &p);
    auto before = c.transform().version();
    p.transform().setPosition({1, 0, 0});
    // Only the parent moved, yet the child's world placement changed. Code that compares versions
    // depends on the child's own number growing.
    EXPECT_GT(c.transform().version(), before);
}

// The forced turn: a direction turned toward a target by a bounded angle, keeping its length.
struct TurnCase {
    Vec3 from, to;
    float maxRadians;
    float expectAngleDeg;  // between the result and `from`
};
class RotateTowards : public ::testing::TestWithParam<TurnCase> {};

TEST_P(RotateTowards, TurnsByAtMostTheStepAndKeepsLength) {
    auto c = GetParam();
    Vec3 r = rotateTowards(c.from, c.to, c.maxRadians, 0.0f);
    EXPECT_NEAR(glm::length(r), glm::length(c.from), 1e-4f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp prevents that.
    float angle = std::acos(std::clamp(glm::dot(glm::normalize(r), glm::normalize(c.from)), -1.0f, 1.0f)) * kRadToDeg;
    EXPECT_NEAR(angle, c.expectAngleDeg, 0.05f);
}

// A step of 20/60 radians is about 19.1 degrees, while 10 radians is more than the right angle
// between the vectors and must stop at 90. Opposite vectors have no single turning axis but must
// still turn by 0.5. The result keeps the length 2 of `from`, not the 5 of `to`.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateTowards,
    ::testing::Values(TurnCase{{0, 0, 1}, {1, 0, 0}, 20.0f / 60.0f, 20.0f / 60.0f * kRadToDeg},  // one frame
                      TurnCase{{0, 0, 1}, {1, 0, 0}, 10.0f, 90.0f},                             // reaches it
                      TurnCase{{0, 0, 1}, {0, 0, -1}, 0.5f, 0.5f * kRadToDeg},                   // opposite
                      TurnCase{{0, 0, 2}, {5, 0, 0}, 0.1f, 0.1f * kRadToDeg},                    // length kept
                      TurnCase{{0, 0, 1}, {0, 0, 1}, 0.3f, 0.0f}));

TEST(RotateTowardsQuat, StopsAtTheTarget) {
    Quat a = angleAxis(0, {0, 1, 0});
    Quat b = angleAxis(90, {0, 1, 0});
    Quat half = rotateTowards(a, b, 45);
    // The turn starts from no rotation, so the result's own angle is the amount turned.
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 0.01f);
    // A dot product of 1 means the same orientation: a step of 200 degrees must stop at 90.
    EXPECT_NEAR(glm::dot(rotateTowards(a, b, 200), b), 1.0f, 1e-5f);
}

}  // namespace
