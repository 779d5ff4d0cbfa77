#include "engine/physics/CharacterController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsInternal.hpp"

namespace engine {

using physics_detail::Body;
using physics_detail::Contact;
using Kind = Collider::Kind;

namespace {

enum class Pass { Up, Side, Down, Vertical };

// How far grid samples near the feet may stand above (in a hollow) or below (on a crest) the face under
// them for that face alone to stand in for the ground. A walker then ends at most kAbove from where the
// triangle tests would put it (in practice microns: a raised sample only tilts the faces beside it), and
// the faces around stay about as steep as the one it stands on.
constexpr float kAbove = 5e-3f, kBelow = 0.02f;
// A face this much gentler than the slope limit keeps its neighbours walkable too.
constexpr float kSlopeMarginDegrees = 5.0f;

bool ownedBy(const SceneObject& o, const SceneObject& owner) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == &owner) return true;
    return false;
}

bool boxesOverlap(Vec3 aLo, Vec3 aHi, Vec3 bLo, Vec3 bHi) {
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z && aHi.z >= bLo.z;
}

// Moves a capsule through the candidates one short step at a time and pushes it out of whatever it
// entered; short steps are what keep a long frame from carrying it through a thin wall.
struct Mover {
    physics_detail::World& world;
    const std::vector<Body*>& candidates;
    physics_detail::Body::GroundMemo& memo;
    Vec3 pos;             // capsule centre
    float r, halfLen, skin, cosLimit;
    float stepTop;  // highest point that still counts as a step to stand on while settling after a lift
    CollisionFlags flags = CollisionFlags::None;
    bool groundTouched = false;
    bool supported = false;  // settling after a lift found a floor or a step to stand on
    float evenMinUp = 1;     // how upright the face under the feet must be for the even-ground contact
    int pushes = 0;          // contacts that moved the capsule, so far
    int touches = 0;         // contacts met, so far
    int planeTouches = 0;    // of those, the even ground's face under the feet
    int triangleTouches = 0; // and those with ground or mesh triangles
    bool exactPush = false;  // the last candidate's one push left the capsule exactly touching it

    physics_detail::CapsuleShape capsule() const {
        return {pos - Vec3(0, halfLen, 0), pos + Vec3(0, halfLen, 0), r};
    }
    Vec3 extent() const { return {r + skin, halfLen + r + skin, r + skin}; }

    void run(Vec3 delta, Pass pass) {
        float len = glm::length(delta);
        if (len <= 0) return;
        // Sideways, half a radius a step stops thin walls; up and down, whole floors are the thinnest thing.
        const float maxStep = std::max((pass == Pass::Side ? 0.5f : 0.9f) * r, 0.01f);
        const int steps = std::min(4096, std::max(1, static_cast<int>(std::ceil(len / maxStep))));
        const Vec3 step = delta / static_cast<float>(steps);
        for (int i = 0; i < steps; ++i) {
            Vec3 from = pos;
            pos += step;
            resolve(pass, from);
        }
    }

    void resolve(Pass pass, Vec3 from) {
        // A candidate whose last push left the capsule exactly touching it needs no second look: when every
        // other candidate has been tested since without moving the capsule, the spot is settled.
        constexpr std::size_t kNone = ~std::size_t{0};
        std::size_t settled = kNone;
        for (int iter = 0; iter < 4; ++iter) {
            bool pushed = false;
            std::size_t lastPusher = kNone;
            bool lastExact = false;
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                if (i == settled && !pushed) return;
                Body* b = candidates[i];
                const Vec3 ext = extent();
                const Vec3 lo = pos - ext, hi = pos + ext;
                if (!boxesOverlap(lo, hi, b->aabbMin, b->aabbMax)) continue;
                const int pushesBefore = pushes;
                exactPush = false;
                switch (b->kind) {
                    case Kind::Box: pushed |= handle(physics_detail::capsuleVsBox(capsule(), b->box), pass); break;
                    case Kind::Sphere:
                        pushed |= handle(physics_detail::capsuleVsSphere(capsule(), b->sphere.c, b->sphere.r), pass);
                        break;
                    case Kind::Capsule:
                    case Kind::Controller:
                        pushed |= handle(physics_detail::capsuleVsCapsule(capsule(), b->capsule), pass);
                        break;
                    case Kind::Cylinder:
                        pushed |= handle(physics_detail::capsuleVsCylinder(capsule(), b->cylinder), pass);
                        break;
                    case Kind::Heightfield:
                    case Kind::Mesh: {
                        // Ground always pushes up; a mesh face pushes toward the side we came from.
                        const bool ground = b->kind == Kind::Heightfield;
                        // Over even ground one contact with the face below the feet stands for all its triangles.
                        if (ground && world.shortcuts.evenGroundContacts && evenGroundContact(b->terrain(), pushed, pass))
                            break;
                        auto touch = [&](Vec3 a, Vec3 bb, Vec3 c) {
                            pushed |= touchTriangle(a, bb, c, ground ? pos + Vec3(0, 1e4f, 0) : from, pass);
                        };
                        const physics_detail::CapsuleShape cap = capsule();
                        const int touchesBefore = touches;
                        if (!ground || !b->terrain().forTrianglesNear(cap.a, cap.b, r + skin, touch))
                            world.forTriangles(*b, lo, hi, touch);
                        triangleTouches += touches - touchesBefore;
                        break;
                    }
                }
                if (pushes != pushesBefore) {
                    lastPusher = i;
                    lastExact = exactPush && pushes == pushesBefore + 1;
                }
            }
            if (!pushed) return;
            settled = lastExact ? lastPusher : kNone;
        }
    }

    // The face under the feet is looked up once per spot: ground pushes a walker straight up, so the
    // rounds and passes after the first mostly ask about the same one.
    const physics_detail::Terrain* planeTerrain = nullptr;
    float planeX = 0, planeZ = 0;
    bool planeEven = false;
    physics_detail::GroundPlane plane = {};

    // A walker stays over the same few samples for several moves: their answer is kept between moves.
    bool evenAt(const physics_detail::Terrain& terrain) {
        physics_detail::GroundWindow w;
        if (!terrain.groundWindow(pos.x, pos.z, r + skin, w)) return false;
        physics_detail::Body::GroundMemo& mm = memo;
        if (mm.terrain != &terrain || mm.revision != terrain.revision || mm.origin != terrain.origin ||
            mm.minUp != evenMinUp || !(mm.window == w)) {
            mm.terrain = &terrain;
            mm.revision = terrain.revision;
            mm.origin = terrain.origin;
            mm.minUp = evenMinUp;
            mm.window = w;
            mm.even = terrain.evenGround(w, kAbove, kBelow, evenMinUp, mm.plane);
            mm.cellX = terrain.origin.x + static_cast<float>(w.ix) * terrain.step.x;
            mm.cellZ = terrain.origin.z + static_cast<float>(w.iz) * terrain.step.z;
            mm.invStepX = 1.0f / terrain.step.x;
            mm.invStepZ = 1.0f / terrain.step.z;
        }
        plane = mm.plane;
        return mm.even;
    }

    // Whether the foot of the perpendicular from p lies on the kept face: the common answer, found without
    // asking the grid (which then settles the rest).
    bool footOnKeptFace(Vec3 p) const {
        if (plane.face != memo.window.face) return false;
        const float d = glm::dot(plane.n, p) - plane.offset;
        const float u = (p.x - plane.n.x * d - memo.cellX) * memo.invStepX;
        const float w = (p.z - plane.n.z * d - memo.cellZ) * memo.invStepZ;
        return u >= 0 && w >= 0 && u < 1 && w < 1 && (u + w > 1) == ((plane.face & 1) != 0);
    }

    bool evenGroundContact(const physics_detail::Terrain& terrain, bool& pushed, Pass pass) {
        if (planeTerrain != &terrain || planeX != pos.x || planeZ != pos.z) {
            planeTerrain = &terrain;
            planeX = pos.x;
            planeZ = pos.z;
            planeEven = evenAt(terrain);
        }
        const Vec3 feet = pos - Vec3(0, halfLen, 0);
        // The ground must lie wholly below the bottom end's centre, where that end alone can touch it.
        if (!planeEven || plane.top > feet.y) return false;
        // Every sample lies within kAbove over this plane: beyond the reach of it, nothing can be touched.
        if (glm::dot(plane.n, feet) - plane.offset - kAbove >= r + skin) return true;
        // Only the face holding the foot is exactly as near as its plane; after a move to the next face the
        // cached one is kept for this spot.
        if (!footOnKeptFace(feet) && !terrain.footOnFace(feet, r + skin, kAbove, kBelow, evenMinUp, plane))
            return planeEven = false;
        if (plane.top > feet.y) return false;
        const float depth = r - (glm::dot(plane.n, feet) - plane.offset);
        // As the triangle tests do for ground below the bottom end: out of the ball, it is not touched.
        if (depth < 0) return true;
        ++planeTouches;
        if (handle({plane.n, depth, plane.n}, pass)) {
            pushed = true;
            // Every push moves the ball at least `depth` along the plane's normal: it ends touching the plane.
            exactPush = true;
        }
        return true;
    }

    bool touchTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 side, Pass pass) {
        const physics_detail::CapsuleShape cap = capsule();
        const float reach = r + skin;
        const float top = std::max(a.y, std::max(b.y, c.y)), bottom = std::min(a.y, std::min(b.y, c.y));
        if (bottom > cap.b.y + reach || top < cap.a.y - reach) return false;
        // Wholly below the bottom end (or above the top one), the triangle is nearest to that end: one
        // exact distance rules out the ground around the feet without the full capsule test.
        if (top <= cap.a.y) {
            const Vec3 q = physics_detail::closestOnTriangle(cap.a, a, b, c);
            if (glm::dot(q - cap.a, q - cap.a) >= reach * reach) return false;
            return handle(physics_detail::capsuleVsTriangleBelow(cap, a, b, c, side, q), pass);
        }
        if (bottom >= cap.b.y) {
            const Vec3 q = physics_detail::closestOnTriangle(cap.b, a, b, c);
            if (glm::dot(q - cap.b, q - cap.b) >= reach * reach) return false;
        }
        return handle(physics_detail::capsuleVsTriangle(cap, a, b, c, side), pass);
    }

    // Records what the contact touched and pushes the capsule out of it; true if it moved.
    bool handle(const Contact& ct, Pass pass) {
        if (ct.depth <= -skin) return false;
        ++touches;
        const bool walkable = ct.n.y >= cosLimit;
        const bool ceiling = ct.n.y < -0.5f;
        // The touched point, taken on the bottom cap: what a falling or settling capsule stands on.
        const float touchHeight = pos.y - halfLen - ct.n.y * (r - ct.depth);
        // Falling, anything below holds the character (it stands on a rim as on a floor); settling after a
        // lift, only what is low enough to be a step.
        const bool step = pass == Pass::Down && ct.surface.y >= cosLimit && touchHeight <= stepTop;
        const bool support = ct.n.y > 0.05f && (walkable || pass == Pass::Vertical || step);
        if (pass == Pass::Down && (walkable || step) && ct.depth > 0) supported = true;
        if (walkable || (support && pass != Pass::Side)) {
            flags = flags | CollisionFlags::Below;
            groundTouched = true;
        } else if (ceiling) {
            flags = flags | CollisionFlags::Above;
        } else {
            flags = flags | CollisionFlags::Sides;
        }
        if (ct.depth <= 1e-5f) return false;
        ++pushes;
        if ((support || walkable) && pass != Pass::Up) {
            // Straight up off the ground, so a character never creeps down a slope or off a step.
            pos.y += std::min(ct.depth / ct.n.y, 20 * ct.depth);
        } else if (!walkable && !ceiling && pass == Pass::Side) {
            // A steep face is a wall: push out sideways only, so walking cannot climb it.
            Vec3 nh(ct.n.x, 0, ct.n.z);
            float l = glm::length(nh);
            if (l > 0.2f)
                pos += (nh / l) * (ct.depth / l);
            else
                pos += ct.n * ct.depth;
        } else {
            pos += ct.n * ct.depth;
        }
        return true;
    }
};

// True when everything the move may meet, but one heightfield, is an upright trunk, box or capsule whose
// sides span the character's core at its height and lifted by `lift`, with room to spare: such sides meet the
// core level, straight across, whatever the height, so a lift changes nothing.
bool onlyTallSides(const std::vector<Body*>& candidates, Vec3 centre, float halfLen, float lift, float r) {
    const float coreBottom = centre.y - halfLen, coreTop = centre.y + halfLen, margin = 0.5f * r;
    int grounds = 0;
    for (const Body* b : candidates) {
        float bottom = 0, top = 0;
        switch (b->kind) {
            case Kind::Heightfield:
                if (++grounds > 1) return false;
                continue;
            case Kind::Cylinder:
                if (!physics_detail::uprightAxis(b->cylinder.axis)) return false;
                bottom = b->cylinder.c.y - b->cylinder.halfHeight, top = b->cylinder.c.y + b->cylinder.halfHeight;
                break;
            case Kind::Box:
                if (!physics_detail::uprightAxis(b->box.ax[1])) return false;
                bottom = b->box.c.y - b->box.half.y, top = b->box.c.y + b->box.half.y;
                break;
            case Kind::Capsule:
            case Kind::Controller:
                if (!physics_detail::uprightSegment(b->capsule)) return false;
                bottom = std::min(b->capsule.a.y, b->capsule.b.y), top = std::max(b->capsule.a.y, b->capsule.b.y);
                break;
            default: return false;
        }
        if (!(bottom < coreTop - margin && top > coreBottom + lift + margin)) return false;
    }
    return true;
}

}  // namespace

namespace physics_detail {

CollisionFlags World::moveController(CharacterController& cc, Vec3 displacement, bool& grounded) {
    ensureSynced();
    Body& me = *cc.body_;
    Transform& t = cc.transform();
    // A root's world place is its local one: reading that skips rebuilding its matrix every move.
    const Vec3 start = t.parent() ? t.position() : t.localPosition();
    const Vec3 centre = 0.5f * (me.capsule.a + me.capsule.b);
    const Vec3 offset = centre - start;
    const float r = me.capsule.r;
    const float halfLen = 0.5f * glm::length(me.capsule.b - me.capsule.a);
    const float skin = std::max(cc.skinWidth, 1e-3f);
    const Vec3 horizontal(displacement.x, 0, displacement.z);
    const float lift = glm::length(horizontal) > 0 ? std::max(0.0f, cc.stepOffset) : 0.0f;

    // One broadphase query covers every pass of this move.
    const Vec3 end = centre + displacement;
    const Vec3 ext(r + skin + 0.05f, halfLen + r + skin + 0.05f, r + skin + 0.05f);
    const Vec3 lo = glm::min(centre, end) - ext, hi = glm::max(centre, end) + ext + Vec3(0, lift, 0);
    moveCandidates.clear();
    // Without children a character owns no collider but its own.
    const bool bare = t.children().empty();
    broadphase.query(lo, hi, [&](Body& b) {
        const Collider& c = *b.collider;
        if (&b != &me && !c.isTrigger && c.participates() &&
            (bare ? &c.object() != &cc.object() : !ownedBy(c.object(), cc.object())))
            moveCandidates.push_back(&b);
    });
    // Pushes depend on the order contacts are met: keep it the same wherever the bodies are filed.
    if (moveCandidates.size() > 1)
        std::sort(moveCandidates.begin(), moveCandidates.end(), [](const Body* x, const Body* y) { return x->serial < y->serial; });

    if (cc.slopeLimit != cc.cosinesFor_) {
        // The slope limit rarely changes: its cosines are kept rather than taken every move.
        const float limit = std::clamp(cc.slopeLimit, 0.0f, 90.0f);
        cc.cosinesFor_ = cc.slopeLimit;
        cc.cosLimit_ = std::cos(limit * kDegToRad) - 1e-4f;
        cc.cosEven_ = std::max(std::cos(std::max(0.0f, limit - kSlopeMarginDegrees) * kDegToRad), 0.5f);
    }
    const float feet = centre.y - halfLen - r;
    if (!me.groundMemo) me.groundMemo = std::make_unique<Body::GroundMemo>();
    Mover m{*this, moveCandidates, *me.groundMemo, centre, r, halfLen, skin, cc.cosLimit_, feet + lift + 1e-3f};
    m.evenMinUp = cc.cosEven_;
    auto restart = [&] {
        m.pos = centre;
        m.flags = CollisionFlags::None;
        m.groundTouched = false;
        m.touches = m.planeTouches = m.triangleTouches = 0;
    };
    bool walked = false, dropped = false;
    if (lift > 0 && displacement.y < 0 && moveCandidates.size() == 1 && moveCandidates[0]->kind == Kind::Heightfield &&
        shortcuts.evenGroundContacts && shortcuts.slantedSteps && glm::length(displacement) <= 0.5f * r) {
        // Walking with gravity folded in over open ground: one slanted step ends where the walk and then the
        // drop would, as long as the face under the feet is all it meets (the plane pushes straight up either
        // way, and nothing else is near enough to touch on the way).
        m.run(displacement, Pass::Side);
        walked = dropped = m.touches == m.planeTouches && !any(m.flags & (CollisionFlags::Sides | CollisionFlags::Above));
        if (!walked) restart();
    }
    if (lift > 0 && !walked) {
        // Most moves are not blocked: walk first, and lift for a step only when something stood in the way.
        m.run(horizontal, Pass::Side);
        // Walking, only walls and ceilings push sideways (and raise these flags); floors push straight up.
        walked = !any(m.flags & (CollisionFlags::Sides | CollisionFlags::Above));
        // Against trunks and walls that stand past the top of the lift there is no step to climb: the lifted
        // walk would slide along the same sides and settle where this walk stands.
        if (!walked && shortcuts.tallSidesShortcut && !any(m.flags & CollisionFlags::Above) && m.triangleTouches == 0)
            walked = onlyTallSides(moveCandidates, centre, halfLen, lift, r);
        if (!walked) restart();
    }
    if (walked) {
        // That plain walk stands: no step was needed.
    } else if (lift > 0) {
        // Lift by the step height, walk, then settle back: a ledge lower than the lift is climbed.
        m.run(Vec3(0, lift, 0), Pass::Up);
        const float lifted = std::max(0.0f, m.pos.y - centre.y);
        m.run(horizontal, Pass::Side);
        m.run(Vec3(0, -lifted, 0), Pass::Down);
        if (m.pos.y > centre.y + 1e-3f && !m.supported) {
            // It ended higher with nothing fit to stand on (a steep face, a ledge too tall): no step.
            m.pos = centre;
            m.run(horizontal, Pass::Side);
        }
    } else {
        m.run(horizontal, Pass::Side);
    }
    if (displacement.y != 0 && !dropped) m.run(Vec3(0, displacement.y, 0), Pass::Vertical);

    grounded = displacement.y < 0 && m.groundTouched;
    const Vec3 finalPos = m.pos - offset;
    if (finalPos != start) {
        const bool wasSynced = syncedChange == Transform::changeCount() && !structureDirty;
        const bool bodyCurrent = me.synced && me.version == t.version() && me.key == cc.shapeKey() && me.center == cc.center;
        t.setPosition(finalPos);
        // A bare character (the controller alone, no children) has only its own body to follow.
        if (bare && cc.object().components().size() == 1) {
            if (bodyCurrent) {
                // Only its place changed: slide the cached shape along instead of rebuilding it.
                const Vec3 d = (t.parent() ? t.position() : t.localPosition()) - start;
                me.capsule.a += d;
                me.capsule.b += d;
                me.aabbMin += d;
                me.aabbMax += d;
                me.broad.lo = me.aabbMin;
                me.broad.hi = me.aabbMax;
                // Bullet's copy of the place is brought up to date only when a trigger test needs it.
                me.version = t.version();
                broadphase.place(me);
            } else {
                syncBody(me);
            }
        } else
            syncSubtree(cc.object());
        // Only this object's subtree moved: the rest of the world is still current.
        if (wasSynced) syncedChange = Transform::changeCount();
    }
    return m.flags;
}

}  // namespace physics_detail

CollisionFlags CharacterController::move(Vec3 displacement) {
    Transform& t = transform();
    // A root's world place is its local one: no matrix is built just to measure the move.
    auto place = [&t] { return t.parent() ? t.position() : t.localPosition(); };
    const Vec3 before = place();
    if (!world_ || !body_) {
        static bool told = false;
        if (!told) debugLog("Physics: character controller on '" + object().name() + "' has no physics world; it moves freely");
        told = true;
        transform().translate(displacement);
        grounded_ = false;
        flags_ = CollisionFlags::None;
    } else if (!participates() || displacement == Vec3(0)) {
        grounded_ = false;
        flags_ = CollisionFlags::None;
    } else {
        flags_ = world_->world_->moveController(*this, displacement, grounded_);
    }
    const float dt = Engine::hasCurrent() ? Engine::current().time().deltaTime : 0.0f;
    velocity_ = dt > 0 ? (place() - before) / dt : Vec3(0);
    return flags_;
}

}  // namespace engine
