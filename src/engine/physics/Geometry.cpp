#include "engine/physics/Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr float kEps = 1e-7f;
constexpr float kInfinityF = std::numeric_limits<float>::infinity();

Vec3 safeNormal(Vec3 v, Vec3 fallback) {
    float l2 = glm::dot(v, v);
    return l2 > kEps * kEps ? v / std::sqrt(l2) : fallback;
}

// A capsule against a convex solid known only by its closest-point function: alternating projections
// between the segment and the solid converge on the closest pair.
template <class Closest, class Inside>
Contact capsuleVsConvex(const CapsuleShape& cap, Vec3 shapeCenter, Closest closest, Inside insidePush,
                        Vec3* segmentPoint = nullptr) {
    Vec3 p = closestOnSegment(shapeCenter, cap.a, cap.b);
    struct Report {
        Vec3* out;
        Vec3& p;
        ~Report() {
            if (out) *out = p;
        }
    } report{segmentPoint, p};
    Vec3 q = p;
    bool inside = false;
    for (int i = 0; i < 6; ++i) {
        q = closest(p, inside);
        if (inside) return insidePush(p);
        Vec3 next = closestOnSegment(q, cap.a, cap.b);
        float moved = glm::length(next - p);
        p = next;
        if (moved < 1e-5f) break;
    }
    q = closest(p, inside);
    if (inside) return insidePush(p);
    Vec3 delta = p - q;
    float dist = glm::length(delta);
    Vec3 n = safeNormal(delta, Vec3(0, 1, 0));
    return {n, cap.r - dist, n};
}

// The most upward face normal among the box faces that p lies outside of.
Vec3 boxSurface(Vec3 p, const Obb& box, Vec3 fallback) {
    Vec3 d = p - box.c;
    Vec3 best = fallback;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        float x = glm::dot(d, box.ax[i]);
        if (std::abs(x) <= box.half[i]) continue;
        Vec3 face = box.ax[i] * (x > 0 ? 1.0f : -1.0f);
        if (!any || face.y > best.y) best = face;
        any = true;
    }
    return best;
}

// The segment is inside the box: leave through the nearest face.
Contact boxInsidePush(Vec3 p, const Obb& box, float r) {
    Vec3 d = p - box.c;
    Contact best{Vec3(0, 1, 0), kInfinityF};
    for (int i = 0; i < 3; ++i) {
        float x = glm::dot(d, box.ax[i]);
        float pen = box.half[i] - std::abs(x);
        if (pen < best.depth) best = {box.ax[i] * (x >= 0 ? 1.0f : -1.0f), pen};
    }
    best.depth += r;
    best.surface = best.n;
    return best;
}

// The segment is inside the cylinder: leave through a cap or the side, whichever is nearer.
Contact cylinderInsidePush(Vec3 p, const CylinderShape& cyl, float r) {
    Vec3 d = p - cyl.c;
    float h = glm::dot(d, cyl.axis);
    Vec3 radial = d - cyl.axis * h;
    float rl = glm::length(radial);
    float capPen = cyl.halfHeight - std::abs(h), sidePen = cyl.r - rl;
    Vec3 capN = cyl.axis * (h >= 0 ? 1.0f : -1.0f), sideN = safeNormal(radial, Vec3(1, 0, 0));
    if (capPen < sidePen) return Contact{capN, capPen + r, capN};
    return Contact{sideN, sidePen + r, sideN};
}

// Beyond a cap (over a stump's rim) the cap is the face touched.
void cylinderCapSurface(Vec3 onSeg, const CylinderShape& cyl, Contact& ct) {
    float h = glm::dot(onSeg - cyl.c, cyl.axis);
    if (std::abs(h) > cyl.halfHeight) {
        Vec3 capN = cyl.axis * (h > 0 ? 1.0f : -1.0f);
        if (capN.y > ct.n.y) ct.surface = capN;
    }
}

float clampSym(float x, float h) { return std::min(std::max(x, -h), h); }
// The point of an upright segment nearest to height y.
Vec3 nearestHeight(const CapsuleShape& cap, float y) {
    return {cap.a.x, std::clamp(y, std::min(cap.a.y, cap.b.y), std::max(cap.a.y, cap.b.y)), cap.a.z};
}

}  // namespace

float closestParamOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float l2 = glm::dot(ab, ab);
    if (l2 < kEps) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / l2, 0.0f, 1.0f);
}

void closestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEps && e <= kEps) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vec3 closestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vec3 closestOnBox(Vec3 p, const Obb& box, bool& inside) {
    Vec3 d = p - box.c;
    Vec3 q = box.c;
    inside = true;
    for (int i = 0; i < 3; ++i) {
        float x = glm::dot(d, box.ax[i]);
        if (x > box.half[i]) {
            x = box.half[i];
            inside = false;
        } else if (x < -box.half[i]) {
            x = -box.half[i];
            inside = false;
        }
        q += box.ax[i] * x;
    }
    return inside ? p : q;
}

Vec3 closestOnCylinder(Vec3 p, const CylinderShape& cyl, bool& inside) {
    Vec3 d = p - cyl.c;
    float h = glm::dot(d, cyl.axis);
    Vec3 radial = d - cyl.axis * h;
    float rl = glm::length(radial);
    inside = std::abs(h) <= cyl.halfHeight && rl <= cyl.r;
    if (inside) return p;
    float hc = std::clamp(h, -cyl.halfHeight, cyl.halfHeight);
    Vec3 rc = rl > cyl.r ? radial * (cyl.r / rl) : radial;
    return cyl.c + cyl.axis * hc + rc;
}

bool insideBox(Vec3 p, const Obb& box) {
    bool inside = false;
    closestOnBox(p, box, inside);
    return inside;
}

bool insideCylinder(Vec3 p, const CylinderShape& cyl) {
    bool inside = false;
    closestOnCylinder(p, cyl, inside);
    return inside;
}

bool raySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t, Vec3& n) {
    Vec3 m = o - c;
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0) return false;
    float b = glm::dot(m, d);
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    n = safeNormal(o + d * t - c, -d);
    return true;
}

bool rayBox(Vec3 o, Vec3 d, const Obb& box, float& t, Vec3& n) {
    Vec3 m = o - box.c;
    float tmin = -kInfinityF, tmax = kInfinityF;
    int axis = -1;
    float sign = 1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        float oi = glm::dot(m, box.ax[i]);
        float di = glm::dot(d, box.ax[i]);
        if (std::abs(oi) > box.half[i]) inside = false;
        if (std::abs(di) < kEps) {
            if (std::abs(oi) > box.half[i]) return false;
            continue;
        }
        float t1 = (-box.half[i] - oi) / di, t2 = (box.half[i] - oi) / di;
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (inside || axis < 0 || tmax < 0 || tmin < 0) return false;
    t = tmin;
    n = box.ax[axis] * sign;
    return true;
}

bool rayCapsule(Vec3 o, Vec3 d, const CapsuleShape& cap, float& t, Vec3& n) {
    Vec3 onAxis = closestOnSegment(o, cap.a, cap.b);
    if (glm::dot(o - onAxis, o - onAxis) <= cap.r * cap.r) return false;
    bool hit = false;
    t = kInfinityF;
    Vec3 ba = cap.b - cap.a;
    float len = glm::length(ba);
    if (len > kEps) {
        Vec3 u = ba / len;
        Vec3 oa = o - cap.a;
        Vec3 dp = d - u * glm::dot(d, u);
        Vec3 op = oa - u * glm::dot(oa, u);
        float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, op), C = glm::dot(op, op) - cap.r * cap.r;
        float disc = B * B - 4 * A * C;
        if (A > kEps && disc >= 0) {
            float tc = (-B - std::sqrt(disc)) / (2 * A);
            float s = glm::dot(oa + d * tc, u);
            if (tc >= 0 && s >= 0 && s <= len) {
                t = tc;
                n = safeNormal(op + dp * tc, -d);
                hit = true;
            }
        }
    }
    for (Vec3 end : {cap.a, cap.b}) {
        float ts;
        Vec3 ns;
        if (raySphere(o, d, end, cap.r, ts, ns) && ts < t) {
            t = ts;
            n = ns;
            hit = true;
        }
    }
    return hit;
}

bool rayCylinder(Vec3 o, Vec3 d, const CylinderShape& cyl, float& t, Vec3& n) {
    if (insideCylinder(o, cyl)) return false;
    Vec3 m = o - cyl.c;
    float mh = glm::dot(m, cyl.axis), dh = glm::dot(d, cyl.axis);
    Vec3 mp = m - cyl.axis * mh, dp = d - cyl.axis * dh;
    // Interval inside the infinite tube.
    float t0 = -kInfinityF, t1 = kInfinityF;
    float A = glm::dot(dp, dp), C = glm::dot(mp, mp) - cyl.r * cyl.r;
    if (A < kEps) {
        if (C > 0) return false;
    } else {
        float B = 2 * glm::dot(dp, mp);
        float disc = B * B - 4 * A * C;
        if (disc < 0) return false;
        float sq = std::sqrt(disc);
        t0 = (-B - sq) / (2 * A);
        t1 = (-B + sq) / (2 * A);
    }
    // Interval between the caps.
    float s0 = -kInfinityF, s1 = kInfinityF;
    if (std::abs(dh) < kEps) {
        if (std::abs(mh) > cyl.halfHeight) return false;
    } else {
        s0 = (-cyl.halfHeight - mh) / dh;
        s1 = (cyl.halfHeight - mh) / dh;
        if (s0 > s1) std::swap(s0, s1);
    }
    float entry = std::max(t0, s0), exit = std::min(t1, s1);
    if (entry > exit || entry < 0) return false;
    t = entry;
    if (s0 >= t0)
        n = cyl.axis * (dh > 0 ? -1.0f : 1.0f);
    else
        n = safeNormal(mp + dp * entry, -d);
    return true;
}

bool rayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float maxT, float& t, Vec3& n) {
    // A sliver of tolerance on the edges so that a ray along a shared edge cannot slip between two triangles.
    constexpr float kEdge = 1e-5f;
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vec3 s = o - a;
    const float u = glm::dot(s, p) * inv;
    if (u < -kEdge || u > 1 + kEdge) return false;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < -kEdge || u + v > 1 + kEdge) return false;
    const float tt = glm::dot(e2, q) * inv;
    if (!(tt > 0) || tt > maxT) return false;
    t = tt;
    n = safeNormal(glm::cross(e1, e2), -d);
    if (glm::dot(n, d) > 0) n = -n;
    return true;
}

Contact capsuleVsSphere(const CapsuleShape& cap, Vec3 c, float r) {
    Vec3 p = closestOnSegment(c, cap.a, cap.b);
    Vec3 delta = p - c;
    float dist = glm::length(delta);
    Vec3 n = safeNormal(delta, Vec3(0, 1, 0));
    return {n, cap.r + r - dist, n};
}

Contact capsuleVsCapsule(const CapsuleShape& cap, const CapsuleShape& other) {
    Vec3 c1, c2;
    closestSegmentSegment(cap.a, cap.b, other.a, other.b, c1, c2);
    Vec3 delta = c1 - c2;
    Vec3 fallback = safeNormal((cap.a + cap.b) * 0.5f - (other.a + other.b) * 0.5f, Vec3(1, 0, 0));
    float dist = glm::length(delta);
    Vec3 n = safeNormal(delta, fallback);
    return {n, cap.r + other.r - dist, n};
}

Contact capsuleVsBoxGeneral(const CapsuleShape& cap, const Obb& box) {
    auto closest = [&](Vec3 p, bool& inside) { return closestOnBox(p, box, inside); };
    auto insidePush = [&](Vec3 p) { return boxInsidePush(p, box, cap.r); };
    Vec3 onSeg;
    Contact ct = capsuleVsConvex(cap, box.c, closest, insidePush, &onSeg);
    // Touching from outside: which face (or the top of an edge) the capsule is against.
    if (!insideBox(onSeg, box)) ct.surface = boxSurface(onSeg, box, ct.n);
    return ct;
}

Contact capsuleVsCylinderGeneral(const CapsuleShape& cap, const CylinderShape& cyl) {
    auto closest = [&](Vec3 p, bool& inside) { return closestOnCylinder(p, cyl, inside); };
    auto insidePush = [&](Vec3 p) { return cylinderInsidePush(p, cyl, cap.r); };
    Vec3 onSeg;
    Contact ct = capsuleVsConvex(cap, cyl.c, closest, insidePush, &onSeg);
    cylinderCapSurface(onSeg, cyl, ct);
    return ct;
}

// An upright segment against an upright prism: the distance splits into the horizontal one to the
// footprint and the gap between the two height ranges. The segment point nearest the shape's centre height
// is then nearest in both (and the one the general search starts from, so an overlap is judged there too).
Contact capsuleVsBox(const CapsuleShape& cap, const Obb& box) {
    if (!uprightSegment(cap) || !uprightAxis(box.ax[1])) return capsuleVsBoxGeneral(cap, box);
    const Vec3 &u = box.ax[0], &w = box.ax[2];
    const Vec3 p = nearestHeight(cap, box.c.y), d = p - box.c;
    // Footprint coordinates, and which face pairs the point lies beyond.
    const float x0 = d.x * u.x + d.z * u.z, x2 = d.x * w.x + d.z * w.z;
    const bool out0 = std::abs(x0) > box.half.x, out1 = std::abs(d.y) > box.half.y, out2 = std::abs(x2) > box.half.z;
    if (!out1 && !(out0 && out2)) {
        if (!out0 && !out2) return boxInsidePush(p, box, cap.r);
        // Level with the rock and off one side face only (the common touch and miss): straight out of it.
        const float x = out0 ? x0 : x2;
        const Vec3 face = (out0 ? u : w) * (x > 0 ? 1.0f : -1.0f);
        return {Vec3(face.x, 0, face.z), cap.r - (std::abs(x) - (out0 ? box.half.x : box.half.z)), face};
    }
    const float e0 = x0 - clampSym(x0, box.half.x), e1 = d.y - clampSym(d.y, box.half.y), e2 = x2 - clampSym(x2, box.half.z);
    const float dx = u.x * e0 + w.x * e2, dz = u.z * e0 + w.z * e2;
    const float l2 = dx * dx + e1 * e1 + dz * dz;
    const float dist = std::sqrt(l2), inv = 1.0f / dist;
    Contact ct;
    ct.n = l2 > kEps * kEps ? Vec3(dx * inv, e1 * inv, dz * inv) : Vec3(0, 1, 0);
    ct.depth = cap.r - dist;
    // The most upward face beyond the point: over the top beats a side, a side beats the bottom, and of two
    // sides the first unless the other leans up more (as boxSurface picks them).
    const float up = box.ax[1].y > 0 ? 1.0f : -1.0f;
    if (e1 > 0) {
        ct.surface = box.ax[1] * up;
    } else if (!out0 && !out2) {
        ct.surface = box.ax[1] * -up;
    } else {
        const float s0 = std::copysign(1.0f, x0), s2 = std::copysign(1.0f, x2);
        ct.surface = out2 && (!out0 || w.y * s2 > u.y * s0) ? w * s2 : u * s0;
    }
    return ct;
}

Contact capsuleVsCylinder(const CapsuleShape& cap, const CylinderShape& cyl) {
    if (!uprightSegment(cap) || !uprightAxis(cyl.axis)) return capsuleVsCylinderGeneral(cap, cyl);
    const Vec3 p = nearestHeight(cap, cyl.c.y), d = p - cyl.c;
    const float rl2 = d.x * d.x + d.z * d.z;
    const float ey = d.y - clampSym(d.y, cyl.halfHeight);
    const bool overDisc = rl2 <= cyl.r * cyl.r;
    if (ey == 0) {
        if (overDisc) return cylinderInsidePush(p, cyl, cap.r);
        // Level with the trunk (the common touch and miss): straight out from its axis, even when the core
        // segment grazes the bark, where the general search has no direction and answers straight up.
        const float rl = std::sqrt(rl2), inv = 1.0f / rl;
        const Vec3 n(d.x * inv, 0, d.z * inv);
        return {n, cap.r - (rl - cyl.r), n};
    }
    Contact ct;
    if (overDisc) {
        // Straight over or under a cap.
        ct.n = Vec3(0, ey > 0 ? 1.0f : -1.0f, 0);
        ct.depth = cap.r - std::abs(ey);
    } else {
        // Beyond the rim: the share of the horizontal offset past the rim, and the gap in height.
        const float rl = std::sqrt(rl2), beyond = (rl - cyl.r) / rl;
        const Vec3 delta(d.x * beyond, ey, d.z * beyond);
        const float l2 = glm::dot(delta, delta);
        const float dist = std::sqrt(l2);
        ct.n = l2 > kEps * kEps ? delta / dist : Vec3(0, 1, 0);
        ct.depth = cap.r - dist;
    }
    ct.surface = ct.n;
    cylinderCapSurface(p, cyl, ct);
    return ct;
}

Contact capsuleVsTriangle(const CapsuleShape& cap, Vec3 a, Vec3 b, Vec3 c, Vec3 side) {
    Vec3 normal = safeNormal(glm::cross(b - a, c - a), Vec3(0, 1, 0));
    if (glm::dot(side - a, normal) < 0) normal = -normal;
    float da = glm::dot(cap.a - a, normal), db = glm::dot(cap.b - a, normal);
    // Both ends on the same side and farther than the radius: no contact (most triangles end here).
    if ((da > cap.r && db > cap.r) || (da < -cap.r && db < -cap.r)) return {normal, -1.0f};
    // Both ends on one side: when the nearer end lies over the face, that end and its foot are the pair
    // (a character standing on the ground ends here).
    if ((da >= 0) == (db >= 0)) {
        Vec3 end = std::abs(da) <= std::abs(db) ? cap.a : cap.b;
        float dist = std::min(std::abs(da), std::abs(db));
        Vec3 foot = end - normal * glm::dot(end - a, normal);
        if (glm::length(closestOnTriangle(foot, a, b, c) - foot) < 1e-5f) {
            Vec3 n = da >= 0 ? normal : -normal;
            return {n, cap.r - dist, normal};
        }
    }
    auto closest = [&](Vec3 p, bool& inside) {
        inside = false;
        return closestOnTriangle(p, a, b, c);
    };
    auto none = [&](Vec3) { return Contact{normal, -1.0f}; };
    Contact ct = capsuleVsConvex(cap, (a + b + c) / 3.0f, closest, none);
    // The segment touches or crosses the triangle: push out along the face normal.
    if (ct.depth >= cap.r - 1e-6f) ct.n = normal, ct.depth = cap.r - std::min(da, db);
    if (glm::dot(ct.n, normal) < 0) ct.n = normal;
    ct.surface = normal;
    return ct;
}

Contact capsuleVsTriangleBelow(const CapsuleShape& cap, Vec3 a, Vec3 b, Vec3 c, Vec3 side, Vec3 q) {
    Vec3 normal = safeNormal(glm::cross(b - a, c - a), Vec3(0, 1, 0));
    if (glm::dot(side - a, normal) < 0) normal = -normal;
    const float da = glm::dot(cap.a - a, normal);
    // Facing down or with the bottom end behind the face, the general test decides.
    if (normal.y <= 0 || da < 0) return capsuleVsTriangle(cap, a, b, c, side);
    // Facing up with the bottom end in front, that end is the nearer one and the top end is farther still.
    if (da > cap.r) return {normal, -1.0f};
    const Vec3 foot = cap.a - normal * da;
    if (glm::length(q - foot) < 1e-5f) return {normal, cap.r - da, normal};
    const Vec3 delta = cap.a - q;
    const float dist = glm::length(delta);
    if (cap.r - dist >= cap.r - 1e-6f) return {normal, cap.r - da, normal};
    Vec3 n = delta / dist;
    if (glm::dot(n, normal) < 0) n = normal;
    return {n, cap.r - dist, normal};
}

}  // namespace engine::physics_detail
