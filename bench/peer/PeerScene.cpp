#include "PeerScene.hpp"

#include "engine/core/Behaviour.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"

namespace peer {
namespace {

using engine::Vec3;

int gFrame = 0;

// Turns its object about y to the yaw of the frame shown.
class Turn : public engine::Behaviour {
public:
    void update() override { transform().setLocalEulerAngles(Vec3(0, yawAt(gFrame), 0)); }
};

}  // namespace

void showFrame(int frame) { gFrame = frame; }

engine::Mat4 Box::model() const {
    return glm::translate(engine::Mat4(1), position) * glm::mat4_cast(engine::fromEuler(Vec3(0, yawDegrees, 0))) *
           glm::scale(engine::Mat4(1), size);
}

const std::vector<Box>& boxes() {
    static const std::vector<Box> all = [] {
        std::vector<Box> out;
        engine::Random rng(400u);
        for (int i = 0; i < kBoxCount; ++i) {
            Box b;
            float x = rng.uniform(-kScatter, kScatter), z = rng.uniform(-kScatter, kScatter);
            b.size = Vec3(rng.uniform(0.6f, 2.4f), rng.uniform(0.5f, 3.5f), rng.uniform(0.6f, 2.4f));
            b.position = Vec3(x, b.size.y * 0.5f, z);
            b.yawDegrees = rng.uniform(0, 360);
            out.push_back(b);
        }
        return out;
    }();
    return all;
}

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

void build(engine::Scene& s) {
    auto& env = s.createObject("Environment").addComponent<engine::RenderSettings>();
    env.skyTop = env.skyHorizon = kFogColor;
    env.starDensity = 0;
    env.ambientColor = kAmbient;
    env.fogStart = kFogStart;
    env.fogEnd = kFogEnd;

    auto ground = engine::makeMaterial(kGroundColor);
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
    auto& beam = eye.addComponent<engine::Light>(engine::Light::Type::Spot);
    beam.color = kSpotColor;
    beam.intensity = beam.fullIntensity;
    beam.range = kSpotRange;
    beam.spotAngle = kSpotAngle;
    beam.castsShadows = false;  // the raw loop has none
    eye.addComponent<Turn>();
}

}  // namespace peer
