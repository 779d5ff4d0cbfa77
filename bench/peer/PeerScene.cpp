/*
 * Turns the race scene's constants into engine objects, matrices, uniform values and a text file,
 * so the drawing paths share one source. boxes() generates the layout once, and build(), the raw
 * loop and writeSceneFile() all read that same list. shading(), projection() and viewAt() supply
 * the values that a hand-written program needs in place of the engine's components. showFrame()
 * and the Turn behaviour meet in gFrame: the frame has to be set before the engine updates for the
 * camera to take that frame's yaw.
 */
#include "PeerScene.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

namespace peer {
namespace {

using engine::Vec3;

// Selects a yaw and does not count updates: setting the same frame twice gives the same view,
// however many updates ran between.
int gFrame = 0;

// Turns its object about y to the yaw of the frame shown.
class Turn : public engine::Behaviour {
public:
    void update() override { transform().setLocalEulerAngles(Vec3(0, yawAt(gFrame), 0)); }
};

}  // namespace

void showFrame(int frame) { gFrame = frame; }

// The rightmost factor acts first: the unit box is scaled along its own axes, then turned, then
// moved. Scaling after the turn would shear a box whose sides differ.
engine::Mat4 Box::model() const {
    return glm::translate(engine::Mat4(1), position) * glm::mat4_cast(engine::fromEuler(Vec3(0, yawDegrees, 0))) *
           glm::scale(engine::Mat4(1), size);
}

const std::vector<Box>& boxes() {
    static const std::vector<Box> all = [] {
        std::vector<Box> out;
        // The fixed seed makes the sequence repeat. Each box takes six draws from this one
        // generator, so adding, dropping or moving a draw changes the boxes after it as well.
        engine::Random rng(400u);
        for (int i = 0; i < kBoxCount; ++i) {
            Box b;
            float x = rng.uniform(-kScatter, kScatter), z = rng.uniform(-kScatter, kScatter);
            b.size = Vec3(rng.uniform(0.6f, 2.4f), rng.uniform(0.5f, 3.5f), rng.uniform(0.6f, 2.4f));
            // Half the height lifts the centred unit box until its base rests at y = 0: a box 3
            // high has its centre at 1.5.
            b.position = Vec3(x, b.size.y * 0.5f, z);
            b.yawDegrees = rng.uniform(0, 360);
            out.push_back(b);
        }
        return out;
    }();
    return all;
}

// Inverts the eye's placement in the world, then flips z. At yaw 0 the world point (0, 1.7, 10),
// ten units ahead of the eye, becomes (0, 0, -10) in view space.
engine::Mat4 viewAt(float yawDegrees) {
    // As engine::Camera::viewMatrix(): GL's eye looks down -z, so z is mirrored.
    engine::Mat4 world = glm::translate(engine::Mat4(1), Vec3(0, kEyeHeight, 0)) *
                         glm::mat4_cast(engine::fromEuler(Vec3(0, yawDegrees, 0)));
    return glm::scale(engine::Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

engine::Mat4 projection() {
    return glm::perspective(glm::radians(kFieldOfView), static_cast<float>(kWidth) / static_cast<float>(kHeight),
                            kNearClip, kFarClip);
}

Shading shading() {
    // The cone angle is the full width, so 30 degrees gives a half angle of 15.
    const float half = glm::radians(kSpotAngle * 0.5f);
    Shading s;
    s.ambient = kAmbient;
    s.spot = kSpotColor * kSpotBrightness;
    // Cosines fall as angles grow, so the outer edge has the smaller value: cos 15 is about 0.966,
    // and the inner edge, at 8.25 degrees, about 0.990. The fragment program's smoothstep needs
    // them in this rising order.
    s.spotShape = Vec3(kSpotReach, std::cos(half), std::cos(half * 0.55f));
    s.fogColor = kFogColor * kFogColor;
    // Squaring undoes gamma 2, so the program can light in linear values and take the square root
    // at the end: 0.7 becomes 0.49. The ambient and beam colours above go in unsquared.
    s.box = Vec3(kBoxColor) * Vec3(kBoxColor);
    s.ground = Vec3(kGroundColor) * Vec3(kGroundColor);
    // Storing 1 / span spares the program a division: the clear share at distance d is (60 - d) /
    // 55, which is 0.5 at 32.5 units.
    s.fog = engine::Vec2(kFogEnd, 1.0f / (kFogEnd - kFogStart));
    return s;
}

// The inverted view's last column is the eye's position. The forward vector goes through with w =
// 0, so the translation does not touch it.
Eye eyeOf(const engine::Mat4& view) {
    const engine::Mat4 eye = glm::inverse(view);
    // View space looks down -z after the mirror: the eye's forward is its -z.
    return {Vec3(eye[3]), glm::normalize(Vec3(eye * engine::Vec4(0, 0, -1, 0)))};
}

namespace {

// glm indexes by column first, hence m[c][r] to print by rows. Nine significant digits are enough
// to read the same float back. With 3 rows the constant last row, 0 0 0 1, is left out.
void writeMatrix(std::FILE* f, const engine::Mat4& m, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c) std::fprintf(f, " %.9g", static_cast<double>(m[c][r]));
    std::fprintf(f, "\n");
}

void writeVec(std::FILE* f, const char* name, Vec3 v) {
    std::fprintf(f, "%s %.9g %.9g %.9g\n", name, static_cast<double>(v.x), static_cast<double>(v.y),
                 static_cast<double>(v.z));
}

// Each vertex line pairs a position with the normal at the same index, so the mesh needs a normal
// for every position. The indices follow, one triangle a line.
void writeMesh(std::FILE* f, const char* name, const engine::Mesh& m) {
    std::fprintf(f, "mesh %s %zu %zu\n", name, m.positions().size(), m.indices().size());
    for (std::size_t i = 0; i < m.positions().size(); ++i) {
        const Vec3 p = m.positions()[i], n = m.normals()[i];
        std::fprintf(f, "%.9g %.9g %.9g %.9g %.9g %.9g\n", static_cast<double>(p.x), static_cast<double>(p.y),
                     static_cast<double>(p.z), static_cast<double>(n.x), static_cast<double>(n.y),
                     static_cast<double>(n.z));
    }
    for (std::size_t i = 0; i < m.indices().size(); ++i) std::fprintf(f, "%u%c", m.indices()[i], i % 3 == 2 ? '\n' : ' ');
}

}  // namespace

bool writeSceneFile(const std::string& path, int warmUp, int frames) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "bench_peer: cannot write %s\n", path.c_str());
        return false;
    }
    const Shading sh = shading();
    std::fprintf(f, "peer-scene 1\nwindow %d %d\nframes %d %d\n", kWidth, kHeight, warmUp, frames);
    // The clear colour goes to the screen without passing through the program's square root, so it
    // is written unsquared, unlike fogColor below.
    writeVec(f, "clear", kFogColor);
    writeVec(f, "ambient", sh.ambient);
    writeVec(f, "spot", sh.spot);
    writeVec(f, "spotShape", sh.spotShape);
    writeVec(f, "fogColor", sh.fogColor);
    std::fprintf(f, "fog %.9g %.9g\n", static_cast<double>(sh.fog.x), static_cast<double>(sh.fog.y));
    writeVec(f, "boxColor", sh.box);
    writeVec(f, "groundColor", sh.ground);
    std::fprintf(f, "projection");
    writeMatrix(f, projection(), 4);
    writeMesh(f, "box", *engine::Mesh::box());
    writeMesh(f, "ground", *engine::Mesh::plane(engine::Vec2(kGroundSize)));
    std::fprintf(f, "boxes %zu\n", boxes().size());
    for (const Box& b : boxes()) writeMatrix(f, b.model(), 3);
    // One view more than the frames drawn in the loop: 10 warm-up and 100 timed frames give 111
    // views, numbered 0 to 110, the last being the shot.
    const int views = warmUp + frames + 1;
    std::fprintf(f, "views %d\n", views);
    for (int k = 0; k < views; ++k) {
        const engine::Mat4 view = viewAt(yawAt(k));
        const Eye e = eyeOf(view);
        // Each view is one line of 18 numbers: three matrix rows, then the eye's position and its
        // forward direction.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) std::fprintf(f, "%.9g ", static_cast<double>(view[c][r]));
        std::fprintf(f, "%.9g %.9g %.9g %.9g %.9g %.9g\n", static_cast<double>(e.position.x),
                     static_cast<double>(e.position.y), static_cast<double>(e.position.z),
                     static_cast<double>(e.forward.x), static_cast<double>(e.forward.y),
                     static_cast<double>(e.forward.z));
    }
    // fclose writes out what is still buffered, so an error at that point also makes the result
    // false.
    const bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "bench_peer: cannot write %s\n", path.c_str());
    return ok;
}

void build(engine::Scene& s) {
    auto& env = s.createObject("Environment").addComponent<engine::RenderSettings>();
    env.skyTop = env.skyHorizon = kFogColor;
    env.starDensity = 0;
    env.ambientColor = kAmbient;
    env.fogStart = kFogStart;
    env.fogEnd = kFogEnd;

    auto ground = engine::makeMaterial(kGroundColor);
    // The raw loop's program has no specular term, so both materials turn it off.
    ground->specular = 0;
    s.createObject("Ground").addComponent<engine::MeshRenderer>(engine::Mesh::plane(engine::Vec2(kGroundSize)), ground);

    // One unit box and one material for all: the engine draws them as one instanced batch.
    auto box = engine::Mesh::box();
    auto paint = engine::makeMaterial(kBoxColor);
    paint->specular = 0;
    for (const Box& b : boxes()) {
        auto& o = s.createObject("Box");
        o.transform().setLocalPosition(b.position);
        o.transform().setLocalEulerAngles(Vec3(0, b.yawDegrees, 0));
        o.transform().setLocalScale(b.size);
        o.addComponent<engine::MeshRenderer>(box, paint);
    }

    auto& eye = s.createObject("Camera");
    eye.transform().setLocalPosition(Vec3(0, kEyeHeight, 0));
    auto& cam = eye.addComponent<engine::Camera>();
    cam.fieldOfView = kFieldOfView;
    cam.nearClip = kNearClip;
    cam.farClip = kFarClip;
    cam.clearColor = engine::Vec4(kFogColor, 1);
    // The light sits on the camera's own object, so turning that object aims the beam as well. It
    // takes the plain range here; the hand-written programs take the longer kSpotReach.
    auto& beam = eye.addComponent<engine::Light>(engine::Light::Type::Spot);
    beam.color = kSpotColor;
    beam.intensity = beam.fullIntensity;
    beam.range = kSpotRange;
    beam.spotAngle = kSpotAngle;
    beam.castsShadows = false;  // the raw loop has none
    eye.addComponent<Turn>();
}

}  // namespace peer
