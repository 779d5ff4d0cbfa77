#pragma once
// What the physics sources share: our record of each collider, our broadphase, and the Bullet pieces we keep.
// Private to engine/physics; no public header includes it.
#include <bullet/BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <bullet/btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Broadphase.hpp"
#include "engine/physics/Geometry.hpp"
#include "engine/physics/Terrain.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

/// One collider as the world holds it: its shape cached in world space, filed in our broadphase, and a
/// Bullet object for the tests we leave to Bullet (trigger contacts, mesh rays and triangles).
struct Body {
    // What every query and move reads first, kept together: a walker meets many bodies a move.
    BroadphaseEntry broad;
    Collider* collider = nullptr;
    Collider::Kind kind = Collider::Kind::Box;
    std::uint64_t serial = 0;  // order of registration: queries that meet several bodies go by it
    Vec3 aabbMin{0}, aabbMax{0};

    // World-space shape for the analytic tests: only the one of the body's kind (capsules and characters
    // share the capsule), so they share their room.
    struct SphereShape {
        Vec3 c{0};
        float r = 0;
    };
    union {
        Obb box;
        CapsuleShape capsule;
        CylinderShape cylinder;
        SphereShape sphere;
    };

    explicit Body(Collider::Kind k) : kind(k), box() {
        switch (k) {
            case Collider::Kind::Capsule:
            case Collider::Kind::Controller: std::construct_at(&capsule); break;
            case Collider::Kind::Cylinder: std::construct_at(&cylinder); break;
            case Collider::Kind::Sphere: std::construct_at(&sphere); break;
            default: break;
        }
    }

    // A character's last look at even ground: the same window of samples gives the same answer (for the
    // same limits: the mover's own constants and this slope). Made at a character's first move: the
    // world's many still bodies never need one.
    struct GroundMemo {
        const Terrain* terrain = nullptr;
        std::uint64_t revision = 0;
        Vec3 origin{0};
        float minUp = 0;
        GroundWindow window;
        bool even = false;
        GroundPlane plane;
        float cellX = 0, cellZ = 0, invStepX = 1, invStepZ = 1;  // the window's cell corner in the world, per unit
    };
    std::unique_ptr<GroundMemo> groundMemo;

    bool synced = false;
    // What the cached shape was built from.
    unsigned long long version = 0;
    Collider::ShapeKey key{};
    Vec3 scale{1};
    Vec3 center{0};

    std::unique_ptr<btCollisionShape> shape;
    // Where Bullet's copy of the shape stands (a character's upright, on its capsule's middle).
    btTransform xf = btTransform::getIdentity();

    // What only ground and mesh bodies have; the forest's thousands of trunks go without.
    struct Surface {
        Terrain terrain;
        std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
        std::vector<float> meshVertices;  // pre-scaled, three floats a vertex; a heightfield's own heights
        std::vector<int> meshIndices;
    };
    std::unique_ptr<Surface> surface;
    /// The heightfield's grid; an empty one (no cells, never hit) for every other body.
    const Terrain& terrain() const { return surface ? surface->terrain : kNoTerrain; }
    static const Terrain kNoTerrain;

    bool inWorld() const { return broad.filed; }
    bool concave() const { return kind == Collider::Kind::Heightfield || kind == Collider::Kind::Mesh; }

    /// Bullet's object for the tests left to Bullet (a trigger's contacts, a ray or triangles of a
    /// mesh), made the first time one needs it: most bodies never meet one. Only for a body with a shape.
    btCollisionObject& object() {
        if (!object_) {
            object_ = std::make_unique<btCollisionObject>();
            object_->setUserPointer(this);
            placeObject();
        }
        return *object_;
    }
    /// Brings Bullet's object (if there is one yet) to the shape and place kept here.
    void placeObject() {
        if (!object_) return;
        object_->setWorldTransform(xf);
        if (object_->getCollisionShape() != shape.get()) {
            object_->setCollisionShape(shape.get());
            if (concave()) object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
    }

private:
    std::unique_ptr<btCollisionObject> object_;
};

inline const Terrain Body::kNoTerrain{};

inline Body* bodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

struct World {
    World();
    ~World();

    void add(Collider& c);
    void remove(Collider& c);
    /// Brings colliders whose transform or shape changed up to date; cheap when nothing moved.
    void ensureSynced() {
        if (structureDirty || Transform::changeCount() != syncedChange) syncAll();
    }
    void syncAll();
    void syncBody(Body& b);
    void rebuildShape(Body& b);
    /// Re-syncs the colliders on `o` and below it, after a controller moved it.
    void syncSubtree(SceneObject& o);

    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask);
    bool checkSphere(Vec3 center, float radius, LayerMask mask);
    void dispatchTriggers();
    CollisionFlags moveController(CharacterController& cc, Vec3 displacement, bool& grounded);

    /// Calls f(triangle corners in world space) for each triangle of a concave body near the world box.
    template <class F>
    void forTriangles(const Body& b, Vec3 lo, Vec3 hi, F&& f) const;

    // Bullet's default pools hold 4096 manifolds and 4096 pair algorithms (3.6 MB a world); only the
    // trigger pair tests use them here, a few at a time, and a full pool falls back to the heap.
    static btDefaultCollisionConstructionInfo smallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    btDefaultCollisionConfiguration config{smallPools()};
    // Bullet's dispatcher finds the pair test for two shapes (the triggers'); Bullet keeps no world here.
    btCollisionDispatcher dispatcher{&config};
    btDispatcherInfo dispatchInfo;
    Broadphase<Body> broadphase;

    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::pair<Collider*, Collider*>> triggerPairs;  // (trigger, other) overlapping last frame
    std::vector<Body*> scratch;
    std::vector<Body*> moveCandidates;
    std::uint64_t nextSerial = 0;
    // Shared by every world, so a heightfield's revision names its heights wherever it is.
    static inline std::uint64_t terrainRevisions = 0;
    unsigned long long syncedChange = ~0ull;
    bool structureDirty = true;
    PhysicsWorld::Shortcuts shortcuts;
};

template <class F>
void World::forTriangles(const Body& b, Vec3 lo, Vec3 hi, F&& f) const {
    if (b.kind == Collider::Kind::Heightfield) {
        b.terrain().forTriangles(lo, hi, f);
        return;
    }
    struct Callback : btTriangleCallback {
        const btTransform* xf;
        std::remove_reference_t<F>* fn;
        void processTriangle(btVector3* tri, int, int) override {
            (*fn)(toVec((*xf)(tri[0])), toVec((*xf)(tri[1])), toVec((*xf)(tri[2])));
        }
    } cb;
    const btTransform& xf = b.xf;
    cb.xf = &xf;
    cb.fn = &f;
    btVector3 localLo, localHi;
    btTransformAabb(toBt(lo), toBt(hi), 0, xf.inverse(), localLo, localHi);
    static_cast<const btConcaveShape*>(b.shape.get())->processAllTriangles(&cb, localLo, localHi);
}

}  // namespace engine::physics_detail
