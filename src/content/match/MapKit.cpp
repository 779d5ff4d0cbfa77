#include "content/match/MapKit.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <string>

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

namespace content::kit {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kDoorWidth = 1.2f, kDoorHeight = 2.2f;

engine::Quat turn(float yaw, float tilt) {
    return engine::angleAxis(yaw, {0, 1, 0}) * engine::angleAxis(tilt, {1, 0, 0});
}
}  // namespace

Piece& Pieces::addSolid(Piece p, float margin) {
    Vec3 foot = p.size;
    // A round collider is as wide as its larger radius, every way round.
    if (p.shape != Shape::Box) foot = Vec3(2 * std::max(p.size.x, p.size.z), p.size.y, 2 * std::max(p.size.x, p.size.z));
    float base = p.shape == Shape::Box || p.shape == Shape::Sphere ? p.position.y - p.size.y * 0.5f : p.position.y;
    if (std::abs(p.tilt) > 10.0f) {
        // Laid over (a bale on its side): the piece may reach its full length any way from its place.
        const float reach = 2 * std::max({foot.x, foot.y, foot.z});
        foot = Vec3(reach, foot.y, reach);
        base = p.position.y - reach * 0.5f;
    }
    // Tall enough to meet a body standing at height 0 whatever the piece's own height.
    const float top = std::max(base + foot.y, 2.5f);
    keepOut.push_back({Vec3(p.position.x, (std::min(base, 0.0f) + top) * 0.5f, p.position.z),
                       Vec3(foot.x + 2 * margin, top - std::min(base, 0.0f), foot.z + 2 * margin), p.yaw});
    return list.emplace_back(p);
}

std::function<Vec3(Vec3)> addBuilding(Pieces& pieces, const Building& b) {
    const engine::Quat r = engine::angleAxis(b.yaw, {0, 1, 0});
    const Vec3 origin = b.position;
    auto at = [r, origin](Vec3 local) { return origin + r * local; };
    const float w = b.width, d = b.depth, h = b.wallHeight, t = 0.16f, f = b.floorTop;
    auto part = [&](std::string_view name, Vec3 local, Vec3 size, int material, int surface = -1) {
        pieces.add({name, Shape::Box, at(local), size, b.yaw, material, Solid::Box, surface});
    };
    part("Floor", {0, f - 0.15f, 0}, {w, 0.3f, d}, b.floorMaterial, static_cast<int>(Surface::Wood));
    part("Wall", {0, f + h * 0.5f, d * 0.5f}, {w, h, t}, b.wallMaterial);
    part("Wall", {-w * 0.5f, f + h * 0.5f, 0}, {t, h, d}, b.wallMaterial);
    part("Wall", {w * 0.5f, f + h * 0.5f, 0}, {t, h, d}, b.wallMaterial);
    const float left = b.doorX - kDoorWidth * 0.5f, right = b.doorX + kDoorWidth * 0.5f;
    part("Wall", {(-w * 0.5f + left) * 0.5f, f + h * 0.5f, -d * 0.5f}, {left + w * 0.5f, h, t}, b.wallMaterial);
    part("Wall", {(right + w * 0.5f) * 0.5f, f + h * 0.5f, -d * 0.5f}, {w * 0.5f - right, h, t}, b.wallMaterial);
    part("Wall", {b.doorX, f + kDoorHeight + (h - kDoorHeight) * 0.5f, -d * 0.5f}, {kDoorWidth, h - kDoorHeight, t},
         b.wallMaterial);
    if (b.pitched) {
        // Two slabs leaning on the ridge; drawn only, out of reach overhead.
        for (float sgn : {-1.0f, 1.0f}) {
            Piece roof{"Roof", Shape::Box, at({sgn * w * 0.26f, f + h + w * 0.13f, 0}), {w * 0.6f, 0.12f, d + 0.6f},
                       b.yaw, b.roofMaterial, Solid::None};
            pieces.add(roof);
            // The tilt about the depth axis: a roll, which the kit has no field for, so it is baked into
            // the yaw turned a quarter and a tilt about the piece's own x.
            auto& last = pieces.list.back();
            last.yaw = b.yaw + 90.0f;
            last.size = {d + 0.6f, 0.12f, w * 0.6f};
            last.tilt = sgn * 28.0f;
        }
        // The gable ends close the roof's triangles well enough at night with a box across the top.
        part("Wall", {0, f + h + w * 0.06f, d * 0.5f}, {w * 0.55f, w * 0.12f, t}, b.wallMaterial);
    } else {
        pieces.add({"Roof", Shape::Box, at({0, f + h + 0.06f, 0}), {w + 0.5f, 0.14f, d + 0.5f}, b.yaw, b.roofMaterial,
                    Solid::None});
    }
    pieces.doors.push_back({at({b.doorX, f, -d * 0.5f}), b.yaw, {kDoorWidth, kDoorHeight, 0.08f}});
    // Grown past the walls by more than the monster's girth, so it never stands half in a wall.
    pieces.keepOut.push_back({at({0, 1.6f, 0}), {w + 1.6f, 3.6f, d + 1.6f}, b.yaw});
    return at;
}

Pin pin(Vec3 origin, float yaw, Vec3 local, Vec2 normal, const std::function<float(float, float)>& ground, float standOff) {
    const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
    const Vec3 out = r * glm::normalize(Vec3(normal.x, 0, normal.y));
    Pin p;
    p.position = origin + r * local + out * 0.02f;
    p.yaw = std::atan2(-out.x, -out.z) * engine::kRadToDeg;
    const Vec3 at = p.position + out * standOff;
    p.stand = Vec3(at.x, ground(at.x, at.z), at.z);
    return p;
}

float distanceToTrails(Vec2 p, const std::vector<std::vector<Vec2>>& trails) {
    float best = 1e9f;
    for (const auto& t : trails)
        for (std::size_t i = 0; i + 1 < t.size(); ++i) best = std::min(best, distanceToSegment(p, t[i], t[i + 1]));
    return best;
}

void addFence(Pieces& pieces, Vec2 from, Vec2 to, const std::function<float(float, float)>& ground, int material,
              float segment) {
    const Vec2 d = to - from;
    const float length = glm::length(d);
    const int count = std::max(1, static_cast<int>(std::round(length / segment)));
    const float yaw = std::atan2(d.x, d.y) * engine::kRadToDeg;
    const float step = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const Vec2 a = from + d * (static_cast<float>(i) / static_cast<float>(count));
        const Vec2 mid = from + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        const float h = ground(mid.x, mid.y);
        // One invisible wall per segment stops the walker; rails and posts are drawn only.
        pieces.addSolid({"Fence", Shape::Box, {mid.x, h + 0.65f, mid.y}, {0.15f, 1.3f, step}, yaw, -1, Solid::Box}, 0.4f);
        for (float y : {0.45f, 0.95f})
            pieces.add({"Rail", Shape::Box, {mid.x, h + y, mid.y}, {0.06f, 0.1f, step}, yaw, material, Solid::None});
        pieces.add({"Post", Shape::Box, {a.x, ground(a.x, a.y) + 0.6f, a.y}, {0.12f, 1.2f, 0.12f}, yaw, material, Solid::None});
    }
    pieces.add({"Post", Shape::Box, {to.x, ground(to.x, to.y) + 0.6f, to.y}, {0.12f, 1.2f, 0.12f}, yaw, material, Solid::None});
}

void addBoardFrame(Pieces& pieces, Vec3 position, float yaw, int material) {
    const engine::Quat r = engine::angleAxis(yaw, {0, 1, 0});
    const float w = kBoardWidth, h = w * 0.75f, mid = kBoardMiddle, top = mid + h * 0.5f;
    auto part = [&](Vec3 local, Vec3 size, Solid solid) {
        pieces.add({"Board Frame", Shape::Box, position + r * local, size, yaw, material, solid});
    };
    for (float x : {-w * 0.5f - 0.02f, w * 0.5f + 0.02f}) part({x, (top + 0.1f) * 0.5f, 0.03f}, {0.12f, top + 0.1f, 0.12f}, Solid::None);
    part({0, mid, 0.05f}, {w + 0.16f, h + 0.16f, 0.08f}, Solid::None);
    part({0, top + 0.16f, 0}, {w + 0.4f, 0.06f, 0.5f}, Solid::None);
    // One collider for the whole board, and the monster kept off it.
    pieces.addSolid({"Board Frame", Shape::Box, position + r * Vec3(0, (top + 0.2f) * 0.5f, 0.04f), {w + 0.3f, top + 0.2f, 0.2f}, yaw,
                     -1, Solid::Box}, 0.4f);
}

BoardPlace trailheadBoardPlace(Vec2 start, Vec2 walkInEnd) {
    const Vec2 ahead = glm::normalize(walkInEnd - start), right(ahead.y, -ahead.x);
    // Beyond the end rather than beside the way in: a board passed on the way stands behind the player
    // once the walk-in stops, its back to them.
    const Vec2 at = walkInEnd + ahead * 3.5f + right * 2.2f;
    // The face (the quad's -z side) looks back at where the walk-in ends.
    const Vec2 toEnd = walkInEnd - at;
    return {at, std::atan2(-toEnd.x, -toEnd.y) * engine::kRadToDeg};
}

void buildPieces(engine::Scene& scene, const Pieces& pieces, const std::vector<engine::MaterialPtr>& palette,
                 const std::vector<Landmark>& landmarks) {
    // One mesh per shape, shared by every piece, so the renderer batches them by material.
    const engine::MeshPtr meshes[] = {engine::Mesh::box(Vec3(1)), engine::Mesh::cylinder(1.0f, 1.0f, 8),
                                      engine::Mesh::cone(1.0f, 1.0f, 8), engine::Mesh::sphere(0.5f, 9, 6)};
    auto& root = scene.createObject("Props");
    // A landmark's dozen pieces spread over several shapes and materials, and so over as many batches,
    // each split again where it crosses a distance band or a warm light's reach: merged, a landmark is
    // a draw or two wherever the player stands.
    auto landmarkOf = [&landmarks](const Piece& p) {
        for (std::size_t i = 0; i < landmarks.size(); ++i) {
            const Landmark& l = landmarks[i];
            const bool named = std::find(l.parts.begin(), l.parts.end(), p.name) != l.parts.end();
            if (named && glm::length(Vec2(p.position.x - l.position.x, p.position.z - l.position.z)) <= l.radius + 3.0f)
                return static_cast<int>(i);
        }
        return -1;
    };
    struct Merged {
        int landmark, material;
        std::string_view name;
        std::shared_ptr<engine::Mesh> mesh;
    };
    std::vector<Merged> merged;
    for (const Piece& p : pieces.list) {
        auto& o = scene.createObject(std::string(p.name), &root);
        o.transform().setPosition(p.position);
        o.transform().setRotation(turn(p.yaw, p.tilt));
        o.transform().setLocalScale(p.size);
        const bool drawn = p.material >= 0 && static_cast<std::size_t>(p.material) < palette.size();
        const int landmark = drawn ? landmarkOf(p) : -1;
        if (landmark >= 0) {
            auto m = std::find_if(merged.begin(), merged.end(),
                                  [&](const Merged& g) { return g.landmark == landmark && g.material == p.material; });
            if (m == merged.end()) m = merged.insert(merged.end(), {landmark, p.material, p.name, std::make_shared<engine::Mesh>()});
            // In the landmark's own frame: its middle on the ground, so the culling and the draw order
            // measure from where it stands.
            const Vec3 origin = landmarks[static_cast<std::size_t>(landmark)].position;
            m->mesh->append(*meshes[static_cast<int>(p.shape)], glm::translate(engine::Mat4(1), p.position - origin) *
                                                                     glm::mat4_cast(turn(p.yaw, p.tilt)) *
                                                                     glm::scale(engine::Mat4(1), p.size));
        } else if (drawn) {
            o.addComponent<engine::MeshRenderer>(meshes[static_cast<int>(p.shape)], palette[static_cast<std::size_t>(p.material)]);
        }
        if (p.solid == Solid::Box) {
            // A sphere's box is a little inside it, so a rounded boulder never stops a walker in the air.
            auto& box = o.addComponent<engine::BoxCollider>();
            box.size = Vec3(p.shape == Shape::Sphere ? 0.8f : 1.0f);
            // A round piece's radius is half its box: a lying bale or a wheel gets a box that holds it.
            if (p.shape == Shape::Cylinder || p.shape == Shape::Cone) {
                box.size = Vec3(2.0f, 1.0f, 2.0f);
                box.center = Vec3(0, 0.5f, 0);
            }
        } else if (p.solid == Solid::Cylinder) {
            auto& c = o.addComponent<engine::CylinderCollider>();
            c.radius = p.shape == Shape::Cone ? 0.5f : 1.0f;
            c.height = 1.0f;
            c.center = Vec3(0, 0.5f, 0);
        }
        if (p.surface >= 0) {
            o.setTag(vocab::surfaceTag(static_cast<Surface>(p.surface)));
            o.setLayer(vocab::kGroundLayer);
        }
    }
    for (const Merged& m : merged) {
        // Named as its first piece, so the culling by name and a search for the landmark's parts find it.
        auto& o = scene.createObject(std::string(m.name), &root);
        o.transform().setPosition(landmarks[static_cast<std::size_t>(m.landmark)].position);
        o.addComponent<engine::MeshRenderer>(m.mesh, palette[static_cast<std::size_t>(m.material)]);
    }
}

void buildGround(engine::Scene& scene, float halfSize, float cellSize, const std::function<float(float, float)>& height,
                 engine::MaterialPtr material, Surface surface) {
    const int n = static_cast<int>(2 * halfSize / cellSize) + 1;
    std::vector<float> h(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int iz = 0; iz < n; ++iz)
        for (int ix = 0; ix < n; ++ix)
            h[static_cast<std::size_t>(iz) * static_cast<std::size_t>(n) + static_cast<std::size_t>(ix)] =
                height(-halfSize + static_cast<float>(ix) * cellSize, -halfSize + static_cast<float>(iz) * cellSize);
    auto& ground = scene.createObject("Ground");
    auto mesh = engine::Mesh::heightmapGround(h, n, n, cellSize);
    mesh->deviceOnly = true;  // the collider keeps its own heights
    ground.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    ground.setTag(vocab::surfaceTag(surface));
    ground.setLayer(vocab::kGroundLayer);
    auto& field = ground.addComponent<engine::HeightfieldCollider>();
    field.setHeights(n, n, std::move(h), cellSize);
    // The collider's grid starts at its corner; the drawn ground is centred on the origin.
    field.center = Vec3(-halfSize, 0, -halfSize);
}

void buildBounds(engine::Scene& scene, float halfSize) {
    const float e = halfSize - 0.5f;
    const struct {
        Vec3 pos, size;
    } walls[] = {{{0, 5, e}, {2 * e, 10, 1}}, {{0, 5, -e}, {2 * e, 10, 1}}, {{e, 5, 0}, {1, 10, 2 * e}}, {{-e, 5, 0}, {1, 10, 2 * e}}};
    for (const auto& w : walls) {
        auto& o = scene.createObject("Map Edge");
        o.setLayer(vocab::kIgnoreRaycastLayer);
        o.transform().setPosition(w.pos);
        o.addComponent<engine::BoxCollider>().size = w.size;
    }
}

void buildNight(engine::Scene& scene, const Night& night) {
    auto& env = scene.createObject("Night");
    auto& settings = env.addComponent<engine::RenderSettings>();
    settings.skyTop = night.skyTop;
    settings.skyHorizon = night.skyHorizon;
    settings.haze = night.haze;
    settings.fogDensity = night.fogDensity;
    settings.ambientColor = night.ambient;
    settings.starDensity = night.stars;
    auto& moon = scene.createObject("Moonlight");
    moon.transform().setRotation(engine::fromEuler({night.moonPitch, night.moonYaw, 0}));
    auto& light = moon.addComponent<engine::Light>(engine::Light::Type::Directional);
    light.color = night.moonColor;
    light.intensity = night.moonIntensity;
    if (night.moonRadius <= 0) return;
    // The disc sits against the light: where the moonlight comes from.
    auto glow = engine::makeMaterial({0.05f, 0.05f, 0.05f, 1});
    glow->emission = night.moonGlow;
    auto& disc = scene.createObject("Moon");
    disc.addComponent<engine::MeshRenderer>(engine::Mesh::sphere(night.moonRadius, 16, 10), glow);
    auto& follow = disc.addComponent<SkyFollower>();
    follow.direction = -(moon.transform().rotation() * Vec3(0, 0, 1));
}

void SkyFollower::lateUpdate() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    transform().setPosition(camera->transform().position() + direction * distance);
}

bool inside(const MapVolume& v, Vec3 p) {
    const Vec3 local = glm::inverse(engine::angleAxis(v.yaw, {0, 1, 0})) * (p - v.center);
    return std::abs(local.x) <= v.size.x * 0.5f && std::abs(local.y) <= v.size.y * 0.5f &&
           std::abs(local.z) <= v.size.z * 0.5f;
}

std::uint64_t fingerprint(const Pieces& pieces) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v, float step) {
        auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(v) / static_cast<double>(step)));
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(q >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (const Piece& p : pieces.list) {
        for (int i = 0; i < 3; ++i) mix(p.position[i], 0.01f);
        for (int i = 0; i < 3; ++i) mix(p.size[i], 0.01f);
        mix(p.yaw, 0.1f);
        mix(p.tilt, 0.1f);
        mix(static_cast<float>(p.material), 1.0f);
    }
    return h;
}

}  // namespace content::kit
