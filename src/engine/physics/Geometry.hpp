#pragma once
// Closest points, ray entries and containment for the primitive shapes, in world space (no Bullet here).
#include "engine/core/Math.hpp"

namespace engine::physics_detail {

/// An oriented box: centre, unit axes, half extents along them.
struct Obb {
    Vec3 c{0};
    Vec3 ax[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0.5f};
};
/// A capsule: the segment a-b swept by radius r.
struct CapsuleShape {
    Vec3 a{0}, b{0};
    float r = 0.5f;
};
/// A flat-capped cylinder about a unit axis.
struct CylinderShape {
    Vec3 c{0};
    Vec3 axis{0, 1, 0};
    float halfHeight = 1.0f;
    float r = 0.5f;
};

/// Upright within a millionth of a radian: splitting a distance into its horizontal and vertical parts then
/// errs by at most a millionth of the shape's size.
inline bool uprightAxis(Vec3 axis) { return axis.x * axis.x + axis.z * axis.z <= 1e-12f; }
/// A segment straight up or down (or a single point).
inline bool uprightSegment(const CapsuleShape& cap) { return cap.a.x == cap.b.x && cap.a.z == cap.b.z; }

float closestParamOnSegment(Vec3 p, Vec3 a, Vec3 b);
inline Vec3 closestOnSegment(Vec3 p, Vec3 a, Vec3 b) { return a + (b - a) * closestParamOnSegment(p, a, b); }
/// Closest points c1 on p1-q1 and c2 on p2-q2.
void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2);
Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c);
/// Closest point of the solid box to p (p itself when inside).
Vec3 closestOnBox(Vec3 p, const Obb& box, bool& inside);
Vec3 closestOnCylinder(Vec3 p, const CylinderShape& cyl, bool& inside);

bool insideBox(Vec3 p, const Obb& box);
bool insideCylinder(Vec3 p, const CylinderShape& cyl);

// Ray entries: `d` is unit length; t is the distance to the entry point and n the outward normal there.
// A ray that starts inside the shape does not hit it.
bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t, Vec3& n);
bool rayBox(Vec3 o, Vec3 d, const Obb& box, float& t, Vec3& n);
bool rayCapsule(Vec3 o, Vec3 d, const CapsuleShape& cap, float& t, Vec3& n);
bool rayCylinder(Vec3 o, Vec3 d, const CylinderShape& cyl, float& t, Vec3& n);
/// A triangle is hit from either side, at 0 < t <= maxT; the normal faces back along the ray.
bool rayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float maxT, float& t, Vec3& n);

/// Where a capsule touches a solid shape: n points from the shape toward the capsule; depth > 0 overlaps.
struct Contact {
    Vec3 n{0, 1, 0};
    float depth = 0;
    /// Normal of the face that was touched; at an edge, the most upward of its faces (a step's top).
    Vec3 surface{0, 1, 0};
};
Contact capsuleVsSphere(const CapsuleShape& cap, Vec3 c, float r);
Contact capsuleVsCapsule(const CapsuleShape& cap, const CapsuleShape& other);
/// Exact and cheap for an upright capsule against a box standing on ax[1]; anything else goes to the general test.
Contact capsuleVsBox(const CapsuleShape& cap, const Obb& box);
/// Exact and cheap for an upright capsule against an upright cylinder; anything else goes to the general test.
Contact capsuleVsCylinder(const CapsuleShape& cap, const CylinderShape& cyl);
/// The search for any pose (alternating projections between segment and shape), close to but not always
/// at the exact pair near edges.
Contact capsuleVsBoxGeneral(const CapsuleShape& cap, const Obb& box);
Contact capsuleVsCylinderGeneral(const CapsuleShape& cap, const CylinderShape& cyl);
/// `side` is a point on the side of the triangle the capsule comes from (the normal faces it).
Contact capsuleVsTriangle(const CapsuleShape& cap, Vec3 a, Vec3 b, Vec3 c, Vec3 side);
/// capsuleVsTriangle for an upright capsule (cap.a at the bottom) over a triangle wholly below cap.a, given
/// q, the triangle's closest point to cap.a: the pair (cap.a, q) is then exact and no search is needed.
Contact capsuleVsTriangleBelow(const CapsuleShape& cap, Vec3 a, Vec3 b, Vec3 c, Vec3 side, Vec3 q);

}  // namespace engine::physics_detail
