/*
 * Answers ray and sphere queries against the scene's colliders and raises trigger-enter events.
 * Each attached collider gets a Body that caches its shape in world space. Syncing refreshes stale
 * bodies, rebuilds a Bullet shape only when key or scale changed, and files the result in the
 * broadphase. Queries sync first, take candidates from the broadphase, and then test them
 * analytically, except mesh rays, which go to Bullet. Once a frame afterLateUpdate syncs
 * everything before it looks for new trigger overlaps, because the overlap search relies on the
 * cached boxes and does not sync by itself.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsInternal.hpp"

namespace engine {

using physics_detail::Body;
using physics_detail::bodyOf;
using physics_detail::toBt;
using physics_detail::toVec;
using Kind = Collider::Kind;

namespace {

// Rays without a limit still need an end point for the broadphase: far beyond any map.
constexpr float kLongestRay = 100000.0f;

// Narrows [tEnter, tExit] to the stretch of the ray inside the box; invD holds 1/d (infinite for 0).
bool rayAabb(Vec3 o, Vec3 d, Vec3 invD, Vec3 lo, Vec3 hi, float& tEnter, float& tExit) {
    // Each axis cuts the ray to the stretch between two parallel planes, and the box is what all
    // three stretches share. With o.x = 0, d.x = 1 and a box from 2 to 5, a range of [0, 10]
    // becomes [2, 5]. The caller's starting range matters: boxes behind the origin or past the
    // limit come out empty.
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes never crosses them, so it is either between them all
        // along or misses. Going on to the multiplication could give 0 times infinity, a NaN, when
        // the origin lies exactly on a plane.
        if (std::abs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) * invD[i], t2 = (hi[i] - o[i]) * invD[i];
        // A ray heading down the axis meets the high plane first.
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    return true;
}

// The size, the behaviour's state and the other collider's state are read afresh at each step, so
// a handler that disables a later behaviour or hides the other collider stops the remaining calls.
void sendTriggerEnter(Collider& receiver, Collider& other) {
    const auto& comps = receiver.object().components();
    // By index: a behaviour may add components while it handles the event.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (b && b->isActiveAndEnabled() && other.participates()) b->onTriggerEnter(other);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// World

namespace physics_detail {

World::World() = default;

// Colliders can outlive the world. With both pointers cleared, a later onDetach does nothing and
// participates() answers false.
World::~World() {
    for (auto& b : bodies) {
        b->collider->world_ = nullptr;
        b->collider->body_ = nullptr;
    }
}

// Only registers the collider: the body has no shape and is not in the broadphase until the next
// sync, which structureDirty forces even if no transform moves. Bodies are allocated one by one,
// so c.body_ stays valid when the vector grows.
void World::add(Collider& c) {
    auto b = std::make_unique<Body>(c.kind());
    b->collider = &c;
    b->serial = nextSerial++;
    c.body_ = b.get();
    bodies.push_back(std::move(b));
    structureDirty = true;
}

// The body leaves the broadphase while it still exists, and every pair naming the collider is
// dropped so that no stale pointer stays in triggerPairs. dispatchTriggers also relies on this to
// notice a collider removed by a handler. A second call finds no body and returns.
void World::remove(Collider& c) {
    Body* b = c.body_;
    if (!b) return;
    broadphase.remove(*b);
    std::erase_if(triggerPairs, [&](const auto& p) { return p.first == &c || p.second == &c; });
    std::erase_if(bodies, [&](const auto& p) { return p.get() == b; });
    c.body_ = nullptr;
    c.world_ = nullptr;
}

void World::syncAll() {
    for (auto& b : bodies) {
        const Collider& c = *b->collider;
        // The centre is compared on its own because it is a field of the collider, not part of the
        // transform whose version is checked.
        if (!b->synced || b->version != c.transform().version() || b->key != c.shapeKey() || b->center != c.center)
            syncBody(*b);
    }
    syncedChange = Transform::changeCount();
    structureDirty = false;
}

// Syncs each collider it finds without first asking whether it is stale, then descends into the
// children. It leaves syncedChange as it is.
void World::syncSubtree(SceneObject& o) {
    // Over the component list itself: this runs after every character move and must not allocate.
    for (const auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->body_) syncBody(*c->body_);
    for (Transform* ch : o.transform().children()) syncSubtree(ch->object());
}

// Expects syncBody to have stored the new scale and the world-space shape already, since spheres,
// capsules and cylinders take their sizes from there. A heightfield or mesh without usable data
// ends with a null shape.
void World::rebuildShape(Body& b) {
    // Taken out first, so a body that ends up without a shape cannot be found by a query. syncBody
    // files it again once it has a new box.
    broadphase.remove(b);
    // The shape is released before the surface because Bullet's heightfield and mesh shapes point
    // into the arrays kept there.
    b.shape.reset();
    b.surface.reset();
    const Collider& c = *b.collider;
    const Vec3 s = b.scale;
    switch (b.kind) {
        case Kind::Box: {
            // A side of size 0 still gets a half extent of 1e-4 in Bullet's shape; the box used by
            // the analytic tests keeps its own value.
            const Vec3 half = glm::max(0.5f * static_cast<const BoxCollider&>(c).size * s, Vec3(1e-4f));
            // For half extents 2, 1.5 and 0.05 the margin becomes 0.5 * 0.05 = 0.025 instead of
            // 0.04.
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Thin walls keep their thickness: Bullet's rounding margin must stay well inside them.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
            b.shape = std::move(box);
            break;
        }
        case Kind::Sphere:
            b.shape = std::make_unique<btSphereShape>(b.sphere.r);
            break;
        case Kind::Capsule:
        case Kind::Controller: {
            // Measured from the world-space segment, so scale and the clamp for short capsules are
            // already in it. Bullet wants the length between the cap centres, not the full height.
            float halfLen = 0.5f * glm::length(b.capsule.b - b.capsule.a);
            // The kind is tested first so that the cast to CapsuleCollider is never made on a
            // controller.
            bool vertical = b.kind == Kind::Controller || static_cast<const CapsuleCollider&>(c).vertical;
            if (vertical)
                b.shape = std::make_unique<btCapsuleShape>(b.capsule.r, 2 * halfLen);
            else
                b.shape = std::make_unique<btCapsuleShapeZ>(b.capsule.r, 2 * halfLen);
            break;
        }
        case Kind::Cylinder:
            b.shape = std::make_unique<btCylinderShape>(btVector3(b.cylinder.r, b.cylinder.halfHeight, b.cylinder.r));
            break;
        case Kind::Heightfield: {
            const auto& hf = static_cast<const HeightfieldCollider&>(c);
            // Fewer than two samples a side make no cell, so the shape stays null and the body
            // stays out of the broadphase.
            if (hf.width() < 2 || hf.depth() < 2) break;
            // Bullet reads the heights in place: keep our own copy so an edit cannot pull them away.
            b.surface = std::make_unique<Body::Surface>();
            std::vector<float>& heights = b.surface->meshVertices;
            heights = hf.heights();
            // A flat field has equal extremes, so the top handed to Bullet is raised to at least
            // 1e-3 above the lowest. syncBody applies the same floor when it works out the centre,
            // and the two must stay in step or the ground shifts vertically.
            auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
            auto shape = std::make_unique<btHeightfieldTerrainShape>(hf.width(), hf.depth(), heights.data(), *lo,
                                                                     std::max(*hi, *lo + 1e-3f), 1, false);
            shape->setLocalScaling(btVector3(hf.cellSize() * s.x, s.y, hf.cellSize() * s.z));
            b.shape = std::move(shape);
            // Our own grid reads the same height array as Bullet's shape. Its step carries the
            // scale, and lowest and highest are stored already scaled.
            Terrain& tr = b.surface->terrain;
            tr.width = hf.width();
            tr.depth = hf.depth();
            tr.heights = heights.data();
            tr.step = Vec3(hf.cellSize() * s.x, s.y, hf.cellSize() * s.z);
            tr.lowest = *lo * s.y;
            // Each rebuild takes a new number, so heights from before and after an edit never
            // share one.
            tr.revision = ++terrainRevisions;
            tr.highest = *hi * s.y;
            break;
        }
        case Kind::Mesh: {
            const auto& mc = static_cast<const MeshCollider&>(c);
            if (mc.indices().size() < 3 || mc.vertices().empty()) break;
            auto surface = std::make_unique<Body::Surface>();
            std::vector<float>& vertices = surface->meshVertices;
            std::vector<int>& indices = surface->meshIndices;
            // The scale goes into the vertices here, because the body's transform holds only
            // rotation and position.
            for (Vec3 v : mc.vertices()) {
                Vec3 sv = v * s;
                vertices.insert(vertices.end(), {sv.x, sv.y, sv.z});
            }
            const int vertexCount = static_cast<int>(mc.vertices().size());
            // Leftover indices that do not fill a triangle are ignored: with 7 indices the loop
            // takes the triples at 0 and 3 and stops.
            for (std::size_t i = 0; i + 2 < mc.indices().size(); i += 3) {
                unsigned i0 = mc.indices()[i], i1 = mc.indices()[i + 1], i2 = mc.indices()[i + 2];
                // A triangle that names a vertex past the end is dropped, since Bullet will index
                // the vertex array directly.
                if (std::max({i0, i1, i2}) >= static_cast<unsigned>(vertexCount)) continue;
                indices.insert(indices.end(), {static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(i2)});
            }
            if (indices.empty()) {
                debugLog("Physics: mesh collider on '" + c.object().name() + "' has no valid triangle; it is ignored");
                break;
            }
            surface->meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(indices.size() / 3), indices.data(), 3 * static_cast<int>(sizeof(int)), vertexCount,
                vertices.data(), 3 * static_cast<int>(sizeof(float)));
            // Moving the pointer does not move the Surface itself, so the raw addresses that
            // meshArrays took from its vectors stay valid.
            b.surface = std::move(surface);
            b.shape = std::make_unique<btBvhTriangleMeshShape>(b.surface->meshArrays.get(), true);
            break;
        }
    }
}

// The order matters: the world-space shape is computed first, then rebuildShape reads sizes from
// it, then the transform and bounding box are set, and only then is the body filed. Moving or
// turning a collider repeats all but the rebuild.
void World::syncBody(Body& b) {
    const Collider& c = *b.collider;
    const Transform& t = c.transform();
    // Mirrored scales count as their size, so radii and half extents do not turn negative through
    // them.
    const Vec3 scale = glm::abs(t.lossyScale());
    const Collider::ShapeKey key = c.shapeKey();
    const Quat rot = t.rotation();
    const glm::mat3 r = glm::mat3_cast(rot);
    Vec3 origin = t.transformPoint(c.center);
    bool uprightOnly = false;

    switch (b.kind) {
        case Kind::Box: {
            b.box.c = origin;
            // The columns of the rotation matrix are the object's axes in world space.
            for (int i = 0; i < 3; ++i) b.box.ax[i] = r[i];
            b.box.half = 0.5f * static_cast<const BoxCollider&>(c).size * scale;
            break;
        }
        case Kind::Sphere:
            b.sphere.c = origin;
            // A sphere stays a sphere under uneven scale: the largest factor wins, so radius 0.5
            // at scale (1, 3, 2) becomes 1.5.
            b.sphere.r = static_cast<const SphereCollider&>(c).radius * std::max({scale.x, scale.y, scale.z});
            break;
        case Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            Vec3 axis = cap.vertical ? r[1] : r[2];
            float axisScale = cap.vertical ? scale.y : scale.z;
            float radial = cap.vertical ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
            b.capsule.r = cap.radius * radial;
            // The height includes both caps, so the radius comes off each half. Height 2 with
            // radius 0.5 gives a half length of 0.5; height 0.8 would give -0.1, which is clamped
            // to 0 and leaves a sphere.
            float halfLen = std::max(0.0f, 0.5f * cap.height * axisScale - b.capsule.r);
            b.capsule.a = origin - axis * halfLen;
            b.capsule.b = origin + axis * halfLen;
            break;
        }
        case Kind::Controller: {
            const auto& cc = static_cast<const CharacterController&>(c);
            // A character stands upright whatever its body's rotation.
            uprightOnly = true;
            b.capsule.r = cc.radius * std::max(scale.x, scale.z);
            float halfLen = std::max(0.0f, 0.5f * cc.height * scale.y - b.capsule.r);
            b.capsule.a = origin - Vec3(0, halfLen, 0);
            b.capsule.b = origin + Vec3(0, halfLen, 0);
            break;
        }
        case Kind::Cylinder: {
            const auto& cyl = static_cast<const CylinderCollider&>(c);
            b.cylinder.c = origin;
            b.cylinder.axis = r[1];
            b.cylinder.r = cyl.radius * std::max(scale.x, scale.z);
            b.cylinder.halfHeight = 0.5f * cyl.height * scale.y;
            break;
        }
        case Kind::Heightfield: {
            const auto& hf = static_cast<const HeightfieldCollider&>(c);
            if (hf.width() >= 2 && hf.depth() >= 2) {
                // The centre has to match the box rebuildShape gives Bullet, including the 1e-3
                // floor. Five samples at a cell size of 2 span 8 units, so the centre lies 4 from
                // sample (0, 0).
                auto [lo, hi] = std::minmax_element(hf.heights().begin(), hf.heights().end());
                // Bullet centres the grid on its bounding box; ours starts at sample (0, 0).
                Vec3 gridCentre(0.5f * static_cast<float>(hf.width() - 1) * hf.cellSize(),
                                0.5f * (*lo + std::max(*hi, *lo + 1e-3f)),
                                0.5f * static_cast<float>(hf.depth() - 1) * hf.cellSize());
                origin = t.transformPoint(c.center + gridCentre);
            }
            break;
        }
        case Kind::Mesh: break;
    }

    // Bullet's shape is kept in local space, so a new position, rotation or centre does not need a
    // new one. This must be worked out before the stored key and scale are overwritten below.
    const bool shapeChanged = !b.synced || key != b.key || scale != b.scale;
    b.key = key;
    b.scale = scale;
    b.center = c.center;
    b.version = t.version();
    b.synced = true;
    if (shapeChanged) rebuildShape(b);

    // Bullet's quaternion takes x, y, z, w, while Quat is constructed with w first.
    const btTransform xf(uprightOnly ? btQuaternion::getIdentity() : btQuaternion(rot.x, rot.y, rot.z, rot.w),
                         toBt(origin));
    b.xf = xf;
    // With no shape there is no bounding box to file, and rebuildShape has already taken the body
    // out of the broadphase.
    if (!b.shape) return;
    b.placeObject();
    if (b.kind == Kind::Heightfield) {
        // Bullet's grid is centred on its box; ours starts at sample (0, 0) of the same triangles.
        Terrain& tr = b.surface->terrain;
        tr.rot = r;
        tr.rotated = rot != Quat(1, 0, 0, 0);
        // Runs from sample (0, 0) at height zero to the grid's centre. Five samples at step 2 with
        // heights from 0 to 3 give (4, 1.5, 4). The 1e-3 floor is multiplied by step.y because
        // lowest and highest are already scaled.
        const Vec3 half(0.5f * static_cast<float>(tr.width - 1) * tr.step.x, 0.5f * (tr.lowest + std::max(tr.highest, tr.lowest + 1e-3f * tr.step.y)),
                        0.5f * static_cast<float>(tr.depth - 1) * tr.step.z);
        tr.origin = origin - r * half;
    }
    btVector3 lo, hi;
    b.shape->getAabb(xf, lo, hi);
    b.aabbMin = toVec(lo);
    b.aabbMax = toVec(hi);
    // The broadphase entry needs the new box before place files the body.
    b.broad.lo = b.aabbMin;
    b.broad.hi = b.aabbMax;
    broadphase.place(b);
}

// Each candidate is first cut against its bounding box and then tested exactly, with best
// shrinking as nearer hits turn up. Controllers and triggers are never hit, and `hit` is written
// only on success.
bool World::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, which fails every ordering test. A zero or infinite
    // direction and a negative distance are refused too.
    if (!(len > 1e-12f) || !(maxDistance >= 0) || !std::isfinite(len)) return false;
    ensureSynced();
    const Vec3 d = direction / len;
    float best = std::min(maxDistance, kLongestRay);
    Body* hitBody = nullptr;
    Vec3 normal{0};
    const Vec3 invD(d.x == 0 ? kInfinity : 1 / d.x, d.y == 0 ? kInfinity : 1 / d.y, d.z == 0 ? kInfinity : 1 / d.z);
    broadphase.ray(origin, d, best, [&](Body& b) {
        if (b.kind == Kind::Controller) return;
        const Collider& c = *b.collider;
        if (c.isTrigger || !(mask & layerBit(c.layer())) || !c.participates()) return;
        // Starting from [0, best] also discards bodies lying wholly beyond the nearest hit so far.
        // The box is grown by 1e-3 so that rounding does not lose a ray running along one of its
        // faces.
        float tEnter = 0, tExit = best;
        if (!rayAabb(origin, d, invD, b.aabbMin - Vec3(1e-3f), b.aabbMax + Vec3(1e-3f), tEnter, tExit)) return;
        float t = 0;
        Vec3 n{0};
        bool got = false;
        switch (b.kind) {
            case Kind::Box: got = physics_detail::rayBox(origin, d, b.box, t, n); break;
            case Kind::Sphere: got = physics_detail::raySphere(origin, d, b.sphere.c, b.sphere.r, t, n); break;
            case Kind::Capsule: got = physics_detail::rayCapsule(origin, d, b.capsule, t, n); break;
            case Kind::Cylinder: got = physics_detail::rayCylinder(origin, d, b.cylinder, t, n); break;
            case Kind::Heightfield: got = b.terrain().raycast(origin, d, best, t, n); break;
            case Kind::Mesh: {
                // Only the stretch of the ray inside the body's box is handed to Bullet.
                btVector3 from = toBt(origin + d * tEnter), to = toBt(origin + d * tExit);
                btCollisionWorld::ClosestRayResultCallback rc(from, to);
                btTransform fromXf(btQuaternion::getIdentity(), from), toXf(btQuaternion::getIdentity(), to);
                btCollisionWorld::rayTestSingle(fromXf, toXf, &b.object(), b.shape.get(), b.xf, rc);
                if (rc.hasHit()) {
                    // The fraction covers only the stretch given to Bullet, so it is mapped back
                    // to the whole ray: from 4 to 6 with fraction 0.25, the hit is at 4.5.
                    t = tEnter + rc.m_closestHitFraction * (tExit - tEnter);
                    n = glm::normalize(toVec(rc.m_hitNormalWorld));
                    // Makes the normal face the ray's origin whichever side of the triangle was
                    // struck.
                    if (glm::dot(n, d) > 0) n = -n;
                    got = true;
                }
                break;
            }
            case Kind::Controller: break;
        }
        // Equal distances go to the body registered first, whatever order the cells hand them over in.
        if (got && (t < best || (t == best && (!hitBody || b.serial < hitBody->serial)))) {
            // Before there is a hit body, t == best means a hit exactly at the distance limit, and
            // that counts.
            best = t;
            hitBody = &b;
            normal = n;
        }
    });
    if (!hitBody) return false;
    hit.collider = hitBody->collider;
    hit.object = &hit.collider->object();
    hit.distance = best;
    hit.point = origin + d * best;
    hit.normal = normal;
    return true;
}

bool World::checkSphere(Vec3 center, float radius, LayerMask mask) {
    // Refuses a negative or NaN radius; zero is allowed and tests a single point.
    if (!(radius >= 0)) return false;
    ensureSynced();
    scratch.clear();
    broadphase.query(center - Vec3(radius), center + Vec3(radius), [&](Body& b) { scratch.push_back(&b); });
    const float r2 = radius * radius;
    for (Body* b : scratch) {
        const Collider& c = *b->collider;
        if (b->kind == Kind::Controller || c.isTrigger || !(mask & layerBit(c.layer())) || !c.participates()) continue;
        bool inside = false;
        // This starting point is farther from the centre than the radius, so it could not count as
        // an overlap if a case left it unset.
        Vec3 q = center + Vec3(2 * radius + 1);
        switch (b->kind) {
            case Kind::Box: q = physics_detail::closestOnBox(center, b->box, inside); break;
            case Kind::Sphere: {
                // Squared distances avoid a root, and touching counts: radii 1 and 2 with centres
                // 3 apart give 9 <= 9.
                float rr = radius + b->sphere.r;
                if (glm::dot(center - b->sphere.c, center - b->sphere.c) <= rr * rr) return true;
                continue;
            }
            case Kind::Capsule: {
                Vec3 p = physics_detail::closestOnSegment(center, b->capsule.a, b->capsule.b);
                float rr = radius + b->capsule.r;
                if (glm::dot(center - p, center - p) <= rr * rr) return true;
                continue;
            }
            case Kind::Cylinder: q = physics_detail::closestOnCylinder(center, b->cylinder, inside); break;
            case Kind::Heightfield:
            case Kind::Mesh: {
                bool touched = false;
                // Only the surface is tested, so a sphere that lies wholly within a closed mesh
                // without reaching a triangle is not reported. The callback has no way to stop the
                // walk, so once touched is set it just returns early.
                forTriangles(*b, center - Vec3(radius), center + Vec3(radius), [&](Vec3 a, Vec3 bb, Vec3 cc) {
                    if (touched) return;
                    Vec3 p = physics_detail::closestOnTriangle(center, a, bb, cc);
                    touched = glm::dot(p - center, p - center) <= r2;
                });
                if (touched) return true;
                continue;
            }
            case Kind::Controller: continue;
        }
        if (inside || glm::dot(q - center, q - center) <= r2) return true;
    }
    return false;
}

// Works in three stages: collect all overlapping pairs, keep those that were not there last frame,
// then call the handlers. No handler runs during the first stage, so none can change the body list
// or the shared scratch list while they are being walked.
void World::dispatchTriggers() {
    std::vector<std::pair<Collider*, Collider*>> now;
    // Bullet's pair test, as its collision world runs it, without the world: the world would bring its
    // debug drawing, serialisation and a broadphase nobody fills into the browser's download. A contact
    // at or inside touching is an overlap.
    struct Touch : btManifoldResult {
        using btManifoldResult::btManifoldResult;
        bool touching = false;
        // Overridden to note just the touch, so no manifold is needed to store contact points.
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            if (depth <= 0) touching = true;
        }
    };
    auto overlap = [this](btCollisionObject& a, btCollisionObject& b) {
        btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return false;
        Touch touch(&wa, &wb);
        touch.m_closestPointDistanceThreshold = 0;
        algorithm->processCollision(&wa, &wb, dispatchInfo, &touch);
        // The algorithm was built in memory owned by the dispatcher, so it is destroyed by hand
        // and its block given back rather than deleted.
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return touch.touching;
    };
    for (auto& b : bodies) {
        Collider& c = *b->collider;
        if (!c.isTrigger || b->kind == Kind::Controller || !b->inWorld() || !c.participates()) continue;
        scratch.clear();
        broadphase.query(b->aabbMin, b->aabbMax, [&](Body& o) {
            // Heightfields and meshes are passed over, so a trigger does not fire for the ground
            // or for mesh colliders.
            if (&o == b.get() || o.concave() || !o.shape) return;
            const Collider& oc = *o.collider;
            // Trigger against trigger raises nothing; nor does an object against its own volume.
            if (!oc.isTrigger && oc.participates() && &oc.object() != &c.object()) scratch.push_back(&o);
        });
        // The broadphase's order depends on its cells; sorting by serial makes events follow the
        // order of registration.
        std::sort(scratch.begin(), scratch.end(), [](const Body* x, const Body* y) { return x->serial < y->serial; });
        for (Body* o : scratch) {
            // A character's moves slide only our copy of its capsule along; Bullet's follows here. It stands
            // upright, centred on its capsule.
            if (o->kind == Kind::Controller) o->object().getWorldTransform().setOrigin(toBt(0.5f * (o->capsule.a + o->capsule.b)));
            if (!overlap(b->object(), o->object())) continue;
            std::pair<Collider*, Collider*> p{&c, o->collider};
            if (std::find(now.begin(), now.end(), p) == now.end()) now.push_back(p);
        }
    }
    std::vector<std::pair<Collider*, Collider*>> entered;
    // Only the start of an overlap counts. A pair that stays together raises nothing more, while
    // one that parts for a frame and meets again raises a new event.
    for (const auto& p : now)
        if (std::find(triggerPairs.begin(), triggerPairs.end(), p) == triggerPairs.end()) entered.push_back(p);
    // Stored before any handler runs, because remove() erases from triggerPairs and stillThere
    // looks there.
    triggerPairs = std::move(now);
    for (const auto& pair : entered) {
        // Plain names, not a structured binding: clang 14 (the browser's) cannot capture those.
        Collider* trigger = pair.first;
        Collider* other = pair.second;
        // An earlier handler may have hidden either side, or taken it out of the world.
        auto stillThere = [&] {
            // The lookup compares addresses only and has to come first: a removed collider may
            // already be destroyed, and participates() must not be called on it.
            return std::find(triggerPairs.begin(), triggerPairs.end(), std::pair{trigger, other}) != triggerPairs.end() &&
                   trigger->participates() && other->participates();
        };
        if (!stillThere()) continue;
        sendTriggerEnter(*trigger, *other);
        // Asked again because the handlers on the trigger's side may just have removed or hidden
        // one of the two.
        if (!stillThere()) continue;
        sendTriggerEnter(*other, *trigger);
    }
}

}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------------
// PhysicsWorld

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<physics_detail::World>()) {}

PhysicsWorld::Shortcuts& PhysicsWorld::shortcuts() { return world_->shortcuts; }

PhysicsWorld::~PhysicsWorld() {
    // This runs before the world_ member is destroyed, so the service is withdrawn while the world
    // still exists.
    if (Engine::hasCurrent()) Engine::current().withdraw<PhysicsWorld>(*this);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return world_->raycast(origin, direction, hit, maxDistance, mask);
}

bool PhysicsWorld::checkSphere(Vec3 center, float radius, LayerMask mask) {
    return world_->checkSphere(center, radius, mask);
}

void PhysicsWorld::afterLateUpdate() {
    // Calls syncAll directly instead of ensureSynced, so an edit to a collider's own fields is
    // picked up even when no transform changed.
    world_->syncAll();
    world_->dispatchTriggers();
}

void PhysicsWorld::syncTransforms() { world_->syncAll(); }

std::size_t PhysicsWorld::colliderCount() const { return world_->bodies.size(); }

// world_ is set here and body_ in World::add; World::remove clears both.
void PhysicsWorld::add(Collider& c) {
    c.world_ = this;
    world_->add(c);
}

void PhysicsWorld::remove(Collider& c) { world_->remove(c); }

// ---------------------------------------------------------------------------------------------------
// Colliders

const std::string& Collider::tag() const { return object().tag(); }
int Collider::layer() const { return object().layer(); }
// body_ is null before registration and after removal, so such a collider takes part in nothing
// even while its object is active.
bool Collider::participates() const { return body_ && isActiveAndEnabled() && !object().isDestroyed(); }

void Collider::onAttach() {
    PhysicsWorld* w = tryService<PhysicsWorld>();
    // Without a world both pointers stay null, and onDetach later has nothing to undo.
    if (!w) {
        debugLog("Physics: no physics world; the collider on '" + object().name() + "' takes part in nothing");
        return;
    }
    w->add(*this);
}

void Collider::onDetach() {
    if (world_) world_->remove(*this);
}

// Heights are stored row by row along x, so sample (x, z) is at z * width + x. Invalid input
// replaces the old grid with an empty one, for which rebuildShape makes no shape. The sizes are
// checked before the multiplication, so a negative one cannot wrap around as an unsigned number.
void HeightfieldCollider::setHeights(int width, int depth, std::vector<float> heights, float cellSize) {
    const bool valid = width >= 2 && depth >= 2 && cellSize > 0 &&
                       heights.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) &&
                       std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
    if (!valid) {
        debugLog("Physics: heightfield on '" + object().name() + "' needs width, depth >= 2, a positive cell size and " +
                 "width x depth finite heights; it is left flat-less (no ground)");
        width = depth = 0;
        heights.clear();
    }
    width_ = width;
    depth_ = depth;
    cellSize_ = valid ? cellSize : 1.0f;
    heights_ = std::move(heights);
    ++revision_;
}

// Takes x and z in the grid's own unscaled units, measured from sample (0, 0). Outside the grid it
// returns 0, which a caller cannot tell from ground at height 0.
float HeightfieldCollider::heightAt(float x, float z) const {
    if (width_ < 2 || depth_ < 2) return 0;
    float fx = x / cellSize_, fz = z / cellSize_;
    if (fx < 0 || fz < 0 || fx > static_cast<float>(width_ - 1) || fz > static_cast<float>(depth_ - 1)) return 0;
    // A point on the far edge belongs to the last cell: with 5 samples and fx = 4, ix is 3 and tx
    // is 1, so no sample past the end is read.
    int ix = std::min(static_cast<int>(fx), width_ - 2), iz = std::min(static_cast<int>(fz), depth_ - 2);
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    auto h = [&](int xi, int zi) { return heights_[static_cast<std::size_t>(zi * width_ + xi)]; };
    // Blends along x on both rows, then along z: corners 0, 2 and 4, 6 at the middle give 1 and 5,
    // then 3. Inside a cell whose corners are not in one plane this differs from the flat
    // triangles that collisions use.
    return glm::mix(glm::mix(h(ix, iz), h(ix + 1, iz), tx), glm::mix(h(ix, iz + 1), h(ix + 1, iz + 1), tx), tz);
}

// Nothing is checked here; rebuildShape later skips triangles with bad indices.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<unsigned> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ++revision_;
}

// ---------------------------------------------------------------------------------------------------
// Shorthands

const std::string& RaycastHit::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return object ? object->tag() : none;
}

namespace physics {

bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    PhysicsWorld* w = tryService<PhysicsWorld>();
    // Without a physics service the answer is false and `hit` is left untouched.
    return w && w->raycast(origin, direction, hit, maxDistance, mask);
}

bool checkSphere(Vec3 center, float radius, LayerMask mask) {
    PhysicsWorld* w = tryService<PhysicsWorld>();
    return w && w->checkSphere(center, radius, mask);
}

}  // namespace physics
}  // namespace engine
