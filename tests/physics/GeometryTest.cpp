// Capsule contacts against trees and rocks: the closed form for upright poses against the general search and
// a brute-force reference, the fall-back for tilted poses, and the faces reported at edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Geometry.hpp"

using namespace engine;
using namespace engine::physics_detail;

namespace {

bool finite(const Contact& c) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(c.n[i]) || !std::isfinite(c.surface[i])) return false;
    return std::isfinite(c.depth);
}

std::string describe(const CapsuleShape& cap) {
    auto v = [](Vec3 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")"; };
    return "capsule " + v(cap.a) + "-" + v(cap.b) + " r " + std::to_string(cap.r);
}

// The reference pair: the distance to a convex solid is convex along the segment, so a dense scan followed
// by a ternary search around the best sample finds its minimum whatever the shapes' poses.
struct Nearest {
    float dist;
    Vec3 onSeg, onShape;
};
template <class Closest>
Nearest bruteForce(const CapsuleShape& cap, Closest closest) {
    auto at = [&](float t) {
        Vec3 p = cap.a + (cap.b - cap.a) * t;
        bool inside = false;
        Vec3 q = closest(p, inside);
        return Nearest{inside ? 0.0f : glm::length(p - q), p, inside ? p : q};
    };
    constexpr int kSamples = 2000;
    Nearest best = at(0);
    float bestT = 0;
    for (int i = 1; i <= kSamples; ++i) {
        float t = static_cast<float>(i) / kSamples;
        Nearest s = at(t);
        if (s.dist < best.dist) best = s, bestT = t;
    }
    float lo = std::max(0.0f, bestT - 1.0f / kSamples), hi = std::min(1.0f, bestT + 1.0f / kSamples);
    for (int i = 0; i < 60; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1).dist < at(m2).dist)
            hi = m2;
        else
            lo = m1;
    }
    Nearest refined = at(0.5f * (lo + hi));
    return refined.dist < best.dist ? refined : best;
}

// How the table's poses ended: each kind must turn up for the table to mean anything.
struct Reached {
    int inside = 0, touching = 0, apart = 0, overTopEdge = 0, belowOrAbove = 0;
};

// One random upright capsule near a shape whose footprint reaches `extent` from its centre and whose
// height range is centreY +- halfHeight: beside it, over it or under it, at up to one and a half radii out.
CapsuleShape nearbyCapsule(std::mt19937& rng, Vec3 centre, float extent, float halfHeight) {
    std::uniform_real_distribution<float> unit(0, 1);
    CapsuleShape cap;
    cap.r = 0.2f + 0.4f * unit(rng);
    const float halfLen = unit(rng) < 0.1f ? 0.0f : unit(rng);
    const float angle = 2 * kPi * unit(rng), reach = (extent + 1.5f * cap.r) * unit(rng);
    const Vec3 foot = centre + Vec3(std::cos(angle) * reach, 0, std::sin(angle) * reach);
    float bottom;
    switch (rng() % 3) {
        case 0: bottom = centre.y + halfHeight + 1.2f * cap.r * unit(rng); break;                    // over the top
        case 1: bottom = centre.y - halfHeight - 2 * halfLen - 1.2f * cap.r * unit(rng); break;      // under
        default: bottom = centre.y - halfHeight - 2 * halfLen + (2 * halfHeight + 2 * halfLen) * unit(rng);  // beside
    }
    cap.a = foot + Vec3(0, bottom - centre.y, 0);
    cap.b = cap.a + Vec3(0, 2 * halfLen, 0);
    return cap;
}

// Checks the closed form against the brute-force pair always, and against the general search where that
// found the same distance. In these upright poses the general search settles in its first round and agrees
// with the brute force all over this table; it falls short only for segments under its degenerate-length
// cut (see AShortSegmentIsMeasuredFromItsNearerEnd), where the brute force alone is the reference.
template <class Closest>
void checkAgainstReferences(const CapsuleShape& cap, Vec3 centre, const Contact& fast, const Contact& general,
                            Closest closest, Reached& reached) {
    SCOPED_TRACE(describe(cap));
    ASSERT_TRUE(finite(fast));
    const bool inside = fast.depth >= cap.r;
    ASSERT_EQ(inside, general.depth >= cap.r);
    if (inside) {
        // Both leave through the nearest face from the same segment point...
        ++reached.inside;
        EXPECT_NEAR(fast.depth, general.depth, 1e-5f);
        // ...but from exactly level with the centre the two faces of a pair are equally near: the general
        // search's point is off level by a rounding, so it may pick either.
        const bool level = std::abs(glm::dot(closestOnSegment(centre, cap.a, cap.b) - centre, fast.n)) < 1e-5f;
        if (level) {
            EXPECT_NEAR(std::abs(glm::dot(fast.n, general.n)), 1.0f, 1e-5f);
        } else {
            EXPECT_LT(glm::length(fast.n - general.n), 1e-5f);
            EXPECT_LT(glm::length(fast.surface - general.surface), 1e-5f);
        }
        return;
    }
    const Nearest ref = bruteForce(cap, closest);
    EXPECT_NEAR(fast.depth, cap.r - ref.dist, 1e-4f);
    if (ref.dist > 1e-3f) {
        EXPECT_LT(glm::length(fast.n - glm::normalize(ref.onSeg - ref.onShape)), 1e-3f);
    }
    // Closer than a millimetre the direction is mostly rounding, in the general search's answer as in ours.
    if (std::abs(general.depth - (cap.r - ref.dist)) < 1e-5f && ref.dist > 1e-3f) {
        EXPECT_NEAR(fast.depth, general.depth, 1e-4f);
        EXPECT_LT(glm::length(fast.n - general.n), 1e-3f);
        EXPECT_LT(glm::length(fast.surface - general.surface), 1e-3f);
    }
    (fast.depth > 0 ? reached.touching : reached.apart) += 1;
    if (fast.surface.y > 0.99f && fast.n.y < 0.99f) ++reached.overTopEdge;
    if (std::abs(fast.n.y) > 0.99f) ++reached.belowOrAbove;
}

void expectEveryKindReached(const Reached& r) {
    EXPECT_GT(r.inside, 50);
    EXPECT_GT(r.touching, 50);
    EXPECT_GT(r.apart, 50);
    EXPECT_GT(r.overTopEdge, 50);
    EXPECT_GT(r.belowOrAbove, 50);
}

TEST(UprightContacts, CylinderMatchesTheGeneralSearchAndTheBruteForcePair) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> unit(0, 1);
    Reached reached;
    for (int i = 0; i < 3000; ++i) {
        CylinderShape cyl;
        cyl.c = Vec3(10 * unit(rng) - 5, 2 * unit(rng) - 1, 10 * unit(rng) - 5);
        cyl.axis = Vec3(0, rng() % 4 ? 1.0f : -1.0f, 0);
        cyl.r = 0.2f + 0.4f * unit(rng);
        cyl.halfHeight = 0.2f + 2.8f * unit(rng);
        const CapsuleShape cap = nearbyCapsule(rng, cyl.c, cyl.r, cyl.halfHeight);
        auto closest = [&](Vec3 p, bool& in) { return closestOnCylinder(p, cyl, in); };
        checkAgainstReferences(cap, cyl.c, capsuleVsCylinder(cap, cyl), capsuleVsCylinderGeneral(cap, cyl), closest, reached);
        if (HasFatalFailure()) return;
    }
    expectEveryKindReached(reached);
}

TEST(UprightContacts, YawedBoxMatchesTheGeneralSearchAndTheBruteForcePair) {
    std::mt19937 rng(777);
    std::uniform_real_distribution<float> unit(0, 1);
    Reached reached;
    for (int i = 0; i < 3000; ++i) {
        // Rocks as the world files them: a yaw, now and then upside down (ax[1] pointing down, rounding in its
        // other axes).
        Quat rot = angleAxis(360 * unit(rng), {0, 1, 0});
        if (rng() % 4 == 0) rot = angleAxis(180, {1, 0, 0}) * rot;
        const glm::mat3 m = glm::mat3_cast(rot);
        Obb box;
        box.c = Vec3(10 * unit(rng) - 5, 2 * unit(rng) - 1, 10 * unit(rng) - 5);
        for (int k = 0; k < 3; ++k) box.ax[k] = m[k];
        box.half = Vec3(0.2f + unit(rng), 0.1f + 0.6f * unit(rng), 0.2f + unit(rng));
        const CapsuleShape cap = nearbyCapsule(rng, box.c, std::hypot(box.half.x, box.half.z), box.half.y);
        auto closest = [&](Vec3 p, bool& in) { return closestOnBox(p, box, in); };
        checkAgainstReferences(cap, box.c, capsuleVsBox(cap, box), capsuleVsBoxGeneral(cap, box), closest, reached);
        if (HasFatalFailure()) return;
    }
    expectEveryKindReached(reached);
}

// Poses the closed form does not cover give exactly what the general search gives.
TEST(UprightContacts, TiltedCapsulesAndShapesTakeTheGeneralSearch) {
    const Quat tilts[] = {angleAxis(0.01f, {1, 0, 0}), angleAxis(5, {0.6f, 0, 0.8f}), angleAxis(90, {1, 0, 0})};
    const CapsuleShape caps[] = {
        {{0.7f, 0.2f, 0.1f}, {0.7f, 1.2f, 0.1f}, 0.4f},      // upright, beside
        {{0.7f, 0.2f, 0.1f}, {0.7001f, 1.2f, 0.1f}, 0.4f},   // leaning a tenth of a millimetre
        {{-0.2f, 1.6f, 0.3f}, {0.5f, 1.9f, -0.2f}, 0.3f},    // lying over the top
    };
    auto same = [](const Contact& x, const Contact& y) {
        EXPECT_EQ(x.n, y.n);
        EXPECT_EQ(x.depth, y.depth);
        EXPECT_EQ(x.surface, y.surface);
    };
    for (const Quat& tilt : tilts) {
        const glm::mat3 m = glm::mat3_cast(tilt);
        Obb box;
        for (int k = 0; k < 3; ++k) box.ax[k] = m[k];
        box.half = Vec3(0.6f, 0.8f, 0.5f);
        const CylinderShape cyl{Vec3(0), m[1], 1.0f, 0.5f};
        for (const CapsuleShape& cap : caps) {
            SCOPED_TRACE(describe(cap));
            same(capsuleVsBox(cap, box), capsuleVsBoxGeneral(cap, box));
            same(capsuleVsCylinder(cap, cyl), capsuleVsCylinderGeneral(cap, cyl));
        }
    }
    // A leaning capsule against upright shapes too.
    const CapsuleShape lean = caps[1];
    same(capsuleVsBox(lean, Obb{}), capsuleVsBoxGeneral(lean, Obb{}));
    same(capsuleVsCylinder(lean, CylinderShape{}), capsuleVsCylinderGeneral(lean, CylinderShape{}));
}

// Hand-worked poses against a rock yawed 30 degrees (half extents 0.5, 0.3, 0.4 about (1, 0.3, -2)) and a
// trunk of radius 0.5 from y = 0 to 4 at (3, 2, 3).
struct PoseCase {
    const char* name;
    bool box;
    Vec3 foot;  // the segment runs from here up by len
    float len;
    Vec3 n;
    float depth;
    Vec3 surface;
};

Obb rock() {
    const glm::mat3 m = glm::mat3_cast(angleAxis(30, {0, 1, 0}));
    return Obb{Vec3(1, 0.3f, -2), {m[0], m[1], m[2]}, Vec3(0.5f, 0.3f, 0.4f)};
}
// A point in the rock's own frame, in the world.
Vec3 onRock(float x, float y, float z) {
    const Obb b = rock();
    return b.c + b.ax[0] * x + b.ax[1] * y + b.ax[2] * z;
}
Vec3 rockAxis(int i, float s) { return rock().ax[i] * s; }
const CylinderShape kTrunk{Vec3(3, 2, 3), Vec3(0, 1, 0), 2.0f, 0.5f};

class UprightPoses : public ::testing::TestWithParam<PoseCase> {};

TEST_P(UprightPoses, GiveTheWorkedContact) {
    const PoseCase& c = GetParam();
    const CapsuleShape cap{c.foot, c.foot + Vec3(0, c.len, 0), 0.4f};
    const Contact ct = c.box ? capsuleVsBox(cap, rock()) : capsuleVsCylinder(cap, kTrunk);
    ASSERT_TRUE(finite(ct));
    EXPECT_NEAR(ct.depth, c.depth, 1e-5f);
    EXPECT_LT(glm::length(ct.n - c.n), 1e-5f) << ct.n.x << " " << ct.n.y << " " << ct.n.z;
    EXPECT_LT(glm::length(ct.surface - c.surface), 1e-5f) << ct.surface.x << " " << ct.surface.y << " " << ct.surface.z;
}

const float kDiag = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Cases, UprightPoses,
    ::testing::Values(
        // Beside the rock's +x face, level with it.
        PoseCase{"RockSide", true, onRock(0.8f, -0.9f, 0.1f), 1.5f, rockAxis(0, 1), 0.1f, rockAxis(0, 1)},
        // Beyond the top edge: pushed diagonally, standing on the top face (a step).
        PoseCase{"RockTopEdge", true, onRock(0.7f, 0.5f, 0), 1.0f, glm::normalize(rockAxis(0, 1) + Vec3(0, 1, 0)),
                 0.4f - std::sqrt(0.08f), Vec3(0, 1, 0)},
        // Beyond a vertical edge, level with it: a side face.
        PoseCase{"RockVerticalEdge", true, onRock(0.7f, -0.5f, 0.6f), 1.0f,
                 glm::normalize(rockAxis(0, 1) + rockAxis(2, 1)), 0.4f - std::sqrt(0.08f), rockAxis(0, 1)},
        // Under the bottom edge: the side face beats the bottom.
        PoseCase{"RockBottomEdge", true, onRock(0.7f, -1.5f, 0), 1.0f, glm::normalize(rockAxis(0, 1) - Vec3(0, 1, 0)),
                 0.4f - std::sqrt(0.08f), rockAxis(0, 1)},
        // Straight over and straight under the centre: no sideways part to normalise.
        PoseCase{"RockAbove", true, onRock(0, 0.6f, 0), 1.0f, Vec3(0, 1, 0), 0.1f, Vec3(0, 1, 0)},
        PoseCase{"RockBelow", true, onRock(0, -1.6f, 0), 1.0f, Vec3(0, -1, 0), 0.1f, Vec3(0, -1, 0)},
        // A point capsule resting on the top face.
        PoseCase{"RockPointOnTop", true, onRock(0.1f, 0.65f, 0.2f), 0.0f, Vec3(0, 1, 0), 0.05f, Vec3(0, 1, 0)},
        // Inside, judged at the segment point level with the rock's centre: from there the +x face (0.1 away)
        // is nearer than the top (0.3), though the segment also pokes out of the top.
        PoseCase{"RockInsideNearSide", true, onRock(0.4f, -1, 0), 2.0f, rockAxis(0, 1), 0.5f, rockAxis(0, 1)},
        // Inside with only the bottom end in: judged at that end, the top is nearest.
        PoseCase{"RockInsideThroughTop", true, onRock(0.2f, 0.2f, 0), 1.0f, Vec3(0, 1, 0), 0.5f, Vec3(0, 1, 0)},
        // Beside the trunk, over its rim (cap is the face touched), under it, over its axis, inside.
        PoseCase{"TrunkSide", false, {3.8f, 1, 3}, 1.0f, {1, 0, 0}, 0.1f, {1, 0, 0}},
        PoseCase{"TrunkRim", false, {3.7f, 4.2f, 3}, 1.0f, {kDiag, kDiag, 0}, 0.4f - std::sqrt(0.08f), {0, 1, 0}},
        PoseCase{"TrunkUnderRim", false, {3, -1.2f, 3.7f}, 1.0f, {0, -kDiag, kDiag}, 0.4f - std::sqrt(0.08f), {0, -kDiag, kDiag}},
        PoseCase{"TrunkOverAxis", false, {3, 4.3f, 3}, 1.0f, {0, 1, 0}, 0.1f, {0, 1, 0}},
        PoseCase{"TrunkUnderAxis", false, {3, -1.3f, 3}, 1.0f, {0, -1, 0}, 0.1f, {0, -1, 0}},
        PoseCase{"TrunkInside", false, {3.3f, 1, 3}, 3.0f, {1, 0, 0}, 0.6f, {1, 0, 0}},
        PoseCase{"TrunkInsideOnAxis", false, {3, 0.5f, 3}, 1.0f, {1, 0, 0}, 0.9f, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<PoseCase>& p) { return std::string(p.param.name); });

// A segment shorter than 0.3 mm counts as its bottom end in the general search; the closed form still
// measures from the nearer end, as the brute force does.
TEST(UprightContacts, AShortSegmentIsMeasuredFromItsNearerEnd) {
    const CapsuleShape cap{{3, -0.3002f, 3}, {3, -0.3f, 3}, 0.4f};
    auto closest = [](Vec3 p, bool& in) { return closestOnCylinder(p, kTrunk, in); };
    const Contact ct = capsuleVsCylinder(cap, kTrunk);
    EXPECT_NEAR(ct.depth, cap.r - bruteForce(cap, closest).dist, 1e-6f);
    EXPECT_NEAR(ct.depth, 0.1f, 1e-6f);
    EXPECT_EQ(ct.n, Vec3(0, -1, 0));
}

// The same pose with the segment's ends swapped, or the trunk's axis pointing down, is the same contact.
TEST(UprightContacts, EndOrderAndAxisSignDoNotMatter) {
    const CylinderShape down{kTrunk.c, Vec3(0, -1, 0), kTrunk.halfHeight, kTrunk.r};
    for (Vec3 foot : {Vec3(3.7f, 4.2f, 3), Vec3(3, -1.2f, 3.7f), Vec3(3.3f, 1, 3), Vec3(3.9f, 0.5f, 3)}) {
        const CapsuleShape up{foot, foot + Vec3(0, 1, 0), 0.4f}, flipped{up.b, up.a, up.r};
        const Contact ref = capsuleVsCylinder(up, kTrunk);
        for (const Contact& ct : {capsuleVsCylinder(flipped, kTrunk), capsuleVsCylinder(up, down)}) {
            EXPECT_NEAR(ct.depth, ref.depth, 1e-6f);
            EXPECT_LT(glm::length(ct.n - ref.n), 1e-6f);
            EXPECT_LT(glm::length(ct.surface - ref.surface), 1e-6f);
        }
        const Contact box = capsuleVsBox(up, rock()), boxFlipped = capsuleVsBox(flipped, rock());
        EXPECT_EQ(box.depth, boxFlipped.depth);
        EXPECT_EQ(box.n, boxFlipped.n);
    }
}

}  // namespace
