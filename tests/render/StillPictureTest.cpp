// A frame whose drawing would repeat the picture on screen is held (not drawn, not presented), and
// any change to what a frame draws is drawn in the very next frame: on a real GL context.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "GlFixture.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"

namespace {

using engine::Vec3;
using engine::Vec4;

// A small night: a camera, the moon, a lamp, fog, a textured box and a plain one, and an interface.
struct Still {
    engine::SceneObject* camera = nullptr;
    engine::Camera* cameraLens = nullptr;
    engine::Light* moon = nullptr;
    engine::Light* lamp = nullptr;
    engine::RenderSettings* night = nullptr;
    engine::SceneObject* box = nullptr;
    engine::MeshRenderer* boxRenderer = nullptr;
    engine::MeshPtr plainMesh;
    engine::MaterialPtr plain;
    engine::MaterialPtr painted;
    engine::BitmapPtr picture, otherPicture;
};

engine::BitmapPtr checker(int seed) {
    auto b = std::make_shared<engine::Bitmap>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = b->pixel(x, y);
            p[0] = static_cast<std::uint8_t>(((x + y + seed) % 2) * 200 + 40);
            p[1] = static_cast<std::uint8_t>(seed * 60);
        }
    return b;
}

void buildStill(engine::Scene& s, Still& w) {
    w.night = &s.createObject("Night").addComponent<engine::RenderSettings>();
    w.night->fogDensity = 0.05f;
    auto& moon = s.createObject("Moon");
    moon.transform().setRotation(engine::fromEuler({30.0f, 200.0f, 0}));
    w.moon = &moon.addComponent<engine::Light>(engine::Light::Type::Directional);
    auto& lamp = s.createObject("Lamp");
    lamp.transform().setPosition(Vec3(1, 1, -1));
    w.lamp = &lamp.addComponent<engine::Light>(engine::Light::Type::Point);
    w.lamp->range = 6;
    w.picture = checker(1);
    w.otherPicture = checker(2);
    w.painted = engine::makeMaterial(Vec4(0.8f, 0.7f, 0.6f, 1), w.picture);
    auto& box = s.createObject("Box");
    box.transform().setPosition(Vec3(-0.8f, 0, 0));
    w.boxRenderer = &box.addComponent<engine::MeshRenderer>(engine::Mesh::box(), w.painted);
    w.box = &box;
    w.plainMesh = engine::Mesh::box(Vec3(0.8f));
    w.plain = engine::makeMaterial(Vec4(0.3f, 0.5f, 0.3f, 1));
    auto& other = s.createObject("Plain");
    other.transform().setPosition(Vec3(1, 0, 0));
    other.addComponent<engine::MeshRenderer>(w.plainMesh, w.plain);
    auto& cam = s.createObject("Camera");
    cam.transform().setPosition(Vec3(0, 0.5f, -5));
    w.cameraLens = &cam.addComponent<engine::Camera>();
    w.camera = &cam;
}

// The interface of the scene: a tinted card with a picture and a caption, as the UI would list them.
void listInterface(engine::UiDrawList& list, const Still& w) {
    list.commands.clear();
    engine::UiDrawCommand card;
    card.rect = {10, 10, 60, 30};
    card.color = Vec4(1, 1, 1, 0.8f);
    card.bitmap = w.picture;
    list.commands.push_back(card);
    engine::UiDrawCommand caption;
    caption.kind = engine::UiDrawCommand::Kind::Text;
    caption.rect = {10, 10, 60, 30};
    caption.text = "START";
    caption.fontSize = 14;
    list.commands.push_back(caption);
}

struct Change {
    const char* name;
    std::function<void(vtest::GlScene&, Still&)> apply;
    /// The frame after the change is drawn too: what the change adds moves every frame by itself, or
    /// the change starts something that times the frames after it.
    bool nextDrawn = false;
};

class AnyChangeIsDrawn : public ::testing::TestWithParam<Change> {};

TEST_P(AnyChangeIsDrawn, AtTheNextFrameAndAStillPictureIsHeldBetween) {
    const Change& c = GetParam();
    Still w;
    vtest::GlScene g(96, 64, [&](engine::Scene& s) { buildStill(s, w); });
    VANTOR_REQUIRE_GL(g);
    g.renderer.setHoldStillPictures(true);
    listInterface(g.eng->uiDrawList, w);
    g.eng->frame(1.0f / 60.0f);  // the scene goes live
    g.eng->frame(1.0f / 60.0f);
    ASSERT_FALSE(g.eng->pictureHeld()) << "the first frames of a scene are drawn";
    g.eng->frame(1.0f / 60.0f);
    ASSERT_TRUE(g.eng->pictureHeld()) << "nothing moved, yet the frame was drawn again";
    const long long held = g.renderer.heldFrames();
    const int drawCalls = g.renderer.stats().drawCalls;
    EXPECT_GT(drawCalls, 0) << "a held frame keeps the counts of the picture it holds";

    c.apply(g, w);
    g.eng->frame(1.0f / 60.0f);
    EXPECT_FALSE(g.eng->pictureHeld()) << c.name << ": the change was not drawn";
    EXPECT_EQ(g.renderer.heldFrames(), held) << c.name;
    g.eng->frame(1.0f / 60.0f);
    EXPECT_EQ(g.eng->pictureHeld(), !c.nextDrawn) << c.name << ": the frame after the change";
}

std::string changeName(const ::testing::TestParamInfo<Change>& i) { return i.param.name; }

using G = vtest::GlScene;
INSTANTIATE_TEST_SUITE_P(
    StillPicture, AnyChangeIsDrawn,
    ::testing::Values(
        Change{"CameraMoved", [](G&, Still& w) { w.camera->transform().setPosition(Vec3(0.05f, 0.5f, -5)); }},
        Change{"CameraTurned", [](G&, Still& w) { w.camera->transform().setRotation(engine::fromEuler({0, 1.0f, 0})); }},
        Change{"CameraLens", [](G&, Still& w) { w.cameraLens->fieldOfView = 50; }},
        Change{"ObjectMoved", [](G&, Still& w) { w.box->transform().setPosition(Vec3(-0.7f, 0, 0)); }},
        Change{"ObjectHidden", [](G&, Still& w) { w.box->setActive(false); }},
        Change{"RendererOff", [](G&, Still& w) { w.boxRenderer->setEnabled(false); }},
        Change{"MaterialColourInPlace", [](G&, Still& w) { w.painted->color = Vec4(0.2f, 0.7f, 0.6f, 1); }},
        Change{"MaterialGlowInPlace", [](G&, Still& w) { w.plain->emission = Vec3(0.5f); }},
        Change{"MaterialPictureSwapped", [](G&, Still& w) { w.painted->texture = w.otherPicture; }},
        Change{"MaterialReplaced", [](G&, Still& w) { w.boxRenderer->setMaterial(engine::makeMaterial(Vec4(1, 0, 0, 1))); }},
        Change{"MeshReplaced", [](G&, Still& w) { w.boxRenderer->setMesh(engine::Mesh::sphere(0.5f)); }},
        Change{"MeshEditedInPlace",
               [](G&, Still& w) {
                   w.plainMesh->positions()[0] += Vec3(0.2f);
                   w.plainMesh->recalculateBounds();
               }},
        Change{"MoonDimmed", [](G&, Still& w) { w.moon->intensity = 0.3f; }},
        Change{"LampOff", [](G&, Still& w) { w.lamp->setEnabled(false); }},
        Change{"LampMoved", [](G&, Still& w) { w.lamp->transform().setPosition(Vec3(0, 1, -1)); }},
        Change{"Fog", [](G&, Still& w) { w.night->fogDensity = 0.1f; }},
        Change{"Sky", [](G&, Still& w) { w.night->skyHorizon = Vec3(0.1f, 0.05f, 0.05f); }},
        Change{"PictureGamma", [](G& g, Still&) { g.renderer.setPictureGamma(1.5f); }},
        // A level chosen starts its sample budget over at the next frame; a grade lasts one frame.
        Change{"QualityLevel", [](G& g, Still&) { g.renderer.setQualityLevel(0); }, true},
        Change{"Grade", [](G& g, Still&) { g.renderer.setPictureGrade({0.5f}); }, true},
        Change{"InterfaceText", [](G& g, Still&) { g.eng->uiDrawList.commands[1].text = "STAR"; }},
        Change{"InterfaceTint", [](G& g, Still&) { g.eng->uiDrawList.commands[0].color.a = 0.79f; }},
        Change{"InterfacePicture", [](G& g, Still& w) { g.eng->uiDrawList.commands[0].bitmap = w.otherPicture; }},
        Change{"InterfaceMoved", [](G& g, Still&) { g.eng->uiDrawList.commands[0].rect.x += 1; }},
        Change{"Overlay", [](G& g, Still&) { g.eng->overlayDrawList.commands.push_back(g.eng->uiDrawList.commands[0]); }},
        Change{"CaptureAsked", [](G& g, Still&) { g.renderer.captureNextFrame(); }},
        Change{"WindowUncovered",
               [](G&, Still&) {
                   SDL_Event e{};
                   e.type = SDL_WINDOWEVENT;
                   e.window.event = SDL_WINDOWEVENT_EXPOSED;
                   SDL_PushEvent(&e);
                }},
        // Both start the sample budget over, as a level chosen does.
        Change{"BackFromTheBackground",
               [](G& g, Still&) {
                   g.eng->setBackground(true);
                   g.eng->setBackground(false);
               },
               true},
        Change{"DeviceMadeAgain", [](G& g, Still&) { ASSERT_TRUE(g.renderer.restoreDevice()); }, true},
        // Rain falls on by itself, and a shadow map is drawn before the frame is known to be still.
        Change{"RainStarted",
               [](G&, Still& w) {
                   auto& rain = w.box->scene().createObject("Rain").addComponent<engine::ParticleSystem>();
                   rain.maxParticles = 50;
               },
               true},
        Change{"ShadowingSpot",
               [](G&, Still& w) {
                   auto& spot = w.camera->addComponent<engine::Light>(engine::Light::Type::Spot);
                   spot.intensity = 5;
                   spot.range = 10;
               },
               true}),
    changeName);

TEST(StillPicture, EveryFrameIsDrawnUnlessAskedAndWhileTheLevelIsFitted) {
    Still w;
    vtest::GlScene g(96, 64, [&](engine::Scene& s) { buildStill(s, w); });
    VANTOR_REQUIRE_GL(g);
    // Off (benchmarks and tools time what they draw): the same picture is drawn every frame.
    for (int i = 0; i < 5; ++i) {
        g.eng->frame(1.0f / 60.0f);
        EXPECT_FALSE(g.eng->pictureHeld()) << "frame " << i;
    }
    // On, with the level still being fitted to the device: the fitting times drawn frames only.
    g.renderer.setHoldStillPictures(true);
    g.renderer.fitLevelToDevice("");
    int frames = 0;
    while (g.renderer.fittingLevel() && frames < 1000) {
        g.eng->frame(1.0f / 60.0f);
        EXPECT_FALSE(g.eng->pictureHeld()) << "a frame the level fitting timed was held: frame " << frames;
        ++frames;
    }
    ASSERT_FALSE(g.renderer.fittingLevel());
    EXPECT_GT(g.renderer.fittedLevel(), -1);
    g.eng->frame(1.0f / 60.0f);
    g.eng->frame(1.0f / 60.0f);
    EXPECT_TRUE(g.eng->pictureHeld()) << "once the level is picked, a still picture is held";
}

}  // namespace
