// Renderer pieces that need no GL: meshes, bounds, frustum, the beam, stand-ins by distance, camera rays,
// UTF-8, rain, textures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "content/render/Textures.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawOrder.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlLoader.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Mipmaps.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/Renderer.hpp"
#include "harness/EngineHarness.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// The name becomes part of the test's name, so it must be letters, digits or underscores. The mesh
// is made through a plain function pointer, which is why the lambdas in the table capture nothing.
struct MeshCase {
    const char* name;
    engine::MeshPtr (*make)();
    bool closed;  // a closed convex shape: every normal points away from the centre
};

const MeshCase kMeshes[] = {
    {"box", [] { return engine::Mesh::box(Vec3(2, 1, 3)); }, true},
    {"cylinder", [] { return engine::Mesh::cylinder(0.5f, 2, 9); }, true},
    {"cone", [] { return engine::Mesh::cone(1, 2, 7); }, true},
    {"sphere", [] { return engine::Mesh::sphere(1.5f, 12, 8); }, true},
    {"capsule", [] { return engine::Mesh::capsule(0.5f, 2, 10, 6); }, true},
    {"plane", [] { return engine::Mesh::plane(Vec2(4, 6), 3); }, false},
    {"quad", [] { return engine::Mesh::quad(Vec2(1, 2)); }, false},
    {"heightmap", [] { return engine::Mesh::heightmapGround({0, 1, 0, 2, 0, 1, 0, 2, 0}, 3, 3, 1.5f); }, false},
};

class MeshShapes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshShapes, AreWellFormedAndWindOutward) {
    auto m = GetParam().make();
    ASSERT_FALSE(m->indices().empty());
    ASSERT_EQ(m->positions().size(), m->normals().size());
    ASSERT_EQ(m->positions().size(), m->uvs().size());
    ASSERT_EQ(m->indices().size() % 3, 0u);
    Vec3 centre = m->bounds().center();
    for (std::size_t i = 0; i < m->indices().size(); i += 3) {
        for (int k = 0; k < 3; ++k) ASSERT_LT(m->indices()[i + k], m->positions().size());
        Vec3 a = m->positions()[m->indices()[i]], b = m->positions()[m->indices()[i + 1]], c = m->positions()[m->indices()[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        Vec3 n = m->normals()[m->indices()[i]] + m->normals()[m->indices()[i + 1]] + m->normals()[m->indices()[i + 2]];
        // Winding and normals agree: that is what back-face culling relies on.
        EXPECT_GT(glm::dot(face, n), 0) << GetParam().name << " triangle " << i / 3;
        if (GetParam().closed) {
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0) << GetParam().name;
        }
    }
    for (const Vec3& n : m->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const Vec3& p : m->positions()) {
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, m->bounds().min - 1e-5f)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(p, m->bounds().max + 1e-5f)));
    }
}
INSTANTIATE_TEST_SUITE_P(Render, MeshShapes, ::testing::ValuesIn(kMeshes),
                         [](const auto& p) { return std::string(p.param.name); });

// A rotated box needs a new axis-aligned box around all its corners, as moving just min and max
// would miss some. The point is scaled first, then rotated, then moved. Only enclosure is checked,
// not how tight the result is.
TEST(RenderBounds, TransformedBoxEnclosesEveryTransformedCorner) {
    engine::Bounds b{Vec3(-1, 0, -2), Vec3(1, 3, 2)};
    engine::Mat4 m = glm::translate(engine::Mat4(1), Vec3(5, -1, 2)) *
                     glm::mat4_cast(engine::fromEuler(Vec3(30, 45, 10))) * glm::scale(engine::Mat4(1), Vec3(2, 1, 0.5f));
    engine::Bounds t = b.transformed(m);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max on one axis: i = 5 gives max x, min y, max z.
        Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        Vec3 p = Vec3(m * engine::Vec4(corner, 1));
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, t.min - 1e-4f)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(p, t.max + 1e-4f)));
    }
}

// A camera at the origin looking along +z (the world's forward), on a 1280x720 headless screen.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.load(0);
        camObj = h.engine.scenes().activeScene().find("Camera");
        cam = camObj->getComponent<engine::Camera>();
    }
    // The tests below rely on these values: 60 degrees gives 30 above the centre line, rays start
    // at 0.3, and the frustum ends at 100.
    vtest::EngineHarness h{engine::SceneTable{{0, "Cam", [](engine::Scene& s) {
                                                    auto& o = s.createObject("Camera");
                                                    auto& c = o.addComponent<engine::Camera>();
                                                    c.fieldOfView = 60;
                                                    c.nearClip = 0.3f;
                                                    c.farClip = 100;
                                                }}}};
    engine::SceneObject* camObj = nullptr;
    engine::Camera* cam = nullptr;
};

// Pixel y grows upwards, so 720 is the top edge. At the right edge x / z is tan 30 * 1280 / 720 =
// 1.03, which makes the normalized x about 0.72, well above the 0.5 asked for.
TEST_F(CameraTest, ScreenCentreRayLooksForwardAndCornersSpreadByTheFieldOfView) {
    engine::Ray r = cam->screenPointToRay(Vec2(640, 360));
    EXPECT_NEAR(r.direction.z, 1, 1e-5f);
    EXPECT_NEAR(r.origin.z, 0.3f, 1e-4f) << "rays start on the near plane";
    // Top edge, centre column: 30 degrees up. Right edge: x to the right (+x), not mirrored.
    engine::Ray top = cam->screenPointToRay(Vec2(640, 720));
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * engine::kRadToDeg, 30, 0.01f);
    EXPECT_GT(cam->screenPointToRay(Vec2(1280, 360)).direction.x, 0.5f);
}

// Each pixel goes out along its ray to a point 12 units away and must come back to the same pixel.
// Moving and turning the camera first makes the test cover its transform too.
TEST_F(CameraTest, WorldToScreenIsTheInverseOfTheRay) {
    camObj->transform().setPosition(Vec3(3, 1, -2));
    camObj->transform().setLocalEulerAngles(Vec3(15, -40, 0));
    for (Vec2 px : {Vec2(0, 0), Vec2(640, 360), Vec2(1279, 719), Vec2(100, 600), Vec2(1000, 50)}) {
        engine::Ray r = cam->screenPointToRay(px);
        Vec3 s = cam->worldToScreenPoint(r.point(12));
        EXPECT_NEAR(s.x, px.x, 0.05f);
        EXPECT_NEAR(s.y, px.y, 0.05f);
        EXPECT_GT(s.z, 0);
    }
    // A negative z is how a caller recognises a point behind the camera.
    Vec3 behind = cam->worldToScreenPoint(camObj->transform().position() - camObj->transform().forward() * 5.0f);
    EXPECT_LT(behind.z, 0);
}

TEST_F(CameraTest, MainIsTheFirstShownEnabledMainCamera) {
    EXPECT_EQ(engine::Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    // The camera is enabled again before its object is hidden, so that the second null result
    // comes from the inactive object alone.
    cam->setEnabled(true);
    camObj->setActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

// Cameras and skies belong to the engine they were made under: another engine running meanwhile (a
// second test harness, a tool) neither sees them nor leaves its own behind.
TEST_F(CameraTest, CamerasAndSkiesAreTheirEnginesOwn) {
    auto& sky = camObj->addComponent<engine::RenderSettings>();
    {
        // While this second engine exists, the static lookups answer for it, even before it has
        // loaded a scene. When the block ends and it is destroyed, they must answer for the first
        // engine again.
        vtest::EngineHarness other{engine::SceneTable{{0, "Other", [](engine::Scene& s) {
                                                          s.createObject("Cam2").addComponent<engine::Camera>();
                                                      }}}};
        EXPECT_EQ(engine::Camera::main(), nullptr);
        EXPECT_TRUE(engine::Camera::all().empty());
        EXPECT_EQ(engine::RenderSettings::active(), nullptr);
        other.load(0);
        ASSERT_EQ(engine::Camera::all().size(), 1u);
        EXPECT_NE(engine::Camera::main(), cam);
    }
    EXPECT_EQ(engine::Camera::main(), cam);
    ASSERT_EQ(engine::Camera::all().size(), 1u);
    EXPECT_EQ(engine::RenderSettings::active(), &sky);
}

TEST_F(CameraTest, FrustumKeepsWhatIsInFrontAndWithinReach) {
    engine::Frustum f = cam->frustum();
    struct Case {
        Vec3 centre;
        bool inside;
    };
    // Each centre stands for a box reaching 0.5 to every side. At depth 10 the view reaches about
    // 5.8 up and 10.3 sideways, so x = 6 is inside and y = 7 outside. The box at 102 starts at
    // 101.5, past the far plane, while the one at 0.1 reaches 0.6 and so crosses the near plane at
    // 0.3.
    const Case cases[] = {
        {{0, 0, 10}, true},    {{0, 0, -10}, false},  {{0, 0, 99}, true},   {{0, 0, 102}, false},
        {{30, 0, 10}, false},  {{6, 0, 10}, true},    {{0, 7, 10}, false},  {{0, 0, 0.1f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.intersects({c.centre - 0.5f, c.centre + 0.5f}), c.inside) << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

// A beam from the origin along +z, 30 units long, 26 degrees each side (the flashlight's).
TEST(RenderBeam, TouchesWhatStandsInTheLitConeAndNothingBehindBesideOrBeyondIt) {
    const engine::Beam beam{Vec3(0), Vec3(0, 0, 1), 30.0f, glm::radians(26.0f)};
    struct Case {
        const char* what;
        Vec3 centre, half;
        bool touches;
    };
    const Case cases[] = {
        {"on the axis", {0, 0, 10}, Vec3(0.5f), true},
        {"around the lamp", {0, 0, 0}, Vec3(0.5f), true},
        {"just inside the side", {4.5f, 0, 10}, Vec3(0.3f), true},  // the side is 4.88 out at 10
        {"just outside the side", {5.6f, 0, 10}, Vec3(0.3f), false},
        {"out of the side in a corner of the square frustum", {4.2f, 4.2f, 10}, Vec3(0.3f), false},
        {"a trunk reaching into the cone from the side", {6, 0, 10}, Vec3(1.5f, 3, 0.3f), true},
        {"behind the lamp", {0, 0, -5}, Vec3(0.5f), false},
        {"beside the lamp", {3, 0, 0}, Vec3(0.5f), false},
        {"at the end of the reach", {0, 0, 30.2f}, Vec3(0.5f), true},
        {"past the reach", {0, 0, 31}, Vec3(0.5f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(beam.touches({c.centre - c.half, c.centre + c.half}), c.touches) << c.what;
}

// Stand-ins take over at their distances, in whatever order they were given, a null mesh drawing nothing;
// the bounds cover every stand-in, so culling never drops one that reaches past the own mesh.
TEST(RenderDetails, TheFarthestBegunStandInIsDrawnAndTheBoundsCoverThemAll) {
    auto own = engine::Mesh::box(Vec3(1));
    auto simpler = engine::Mesh::box(Vec3(1));
    auto card = engine::Mesh::quad(engine::Vec2(2, 4));  // wider and taller than the box
    auto mat = engine::makeMaterial(engine::Vec4(1));
    engine::MeshRenderer r(own, mat);
    EXPECT_EQ(r.detailAt(1000.0f), nullptr) << "no stand-ins: the own mesh everywhere";
    r.setDetails({{40.0f, card, mat}, {80.0f, nullptr, nullptr}, {20.0f, simpler, mat}});
    const struct {
        float distance;
        const engine::Mesh* drawn;  // null: the own mesh
        bool nothing;
    } rows[] = {{0, nullptr, false},          {19.9f, nullptr, false}, {20, simpler.get(), false},
                {39.9f, simpler.get(), false}, {40, card.get(), false},  {80, nullptr, true}, {500, nullptr, true}};
    for (const auto& row : rows) {
        const engine::MeshRenderer::Detail* d = r.detailAt(row.distance);
        if (!row.drawn && !row.nothing) {
            EXPECT_EQ(d, nullptr) << row.distance;
            continue;
        }
        ASSERT_NE(d, nullptr) << row.distance;
        EXPECT_EQ(d->mesh.get(), row.drawn) << row.distance;
    }
    const engine::Bounds b = r.localBounds();
    EXPECT_FLOAT_EQ(b.min.x, -1.0f);
    EXPECT_FLOAT_EQ(b.max.y, 2.0f);
    EXPECT_FLOAT_EQ(b.min.z, -0.5f);
    EXPECT_TRUE(r.hasShape());
}

// The renderer is registered as a service and a subsystem but initDevice is not called, so
// visibility has to be worked out without drawing.
TEST(RenderHeadless, VisibilityUpdatesEachFrameWithoutADevice) {
    vtest::EngineHarness h(engine::SceneTable{{0, "S", [](engine::Scene& s) {
                                                   s.createObject("Camera").addComponent<engine::Camera>();
                                                   auto& box = s.createObject("Box");
                                                   box.transform().setPosition(Vec3(0, 0, 10));
                                                   box.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::makeMaterial(engine::Vec4(1)));
                                               }}});
    engine::Renderer r;
    h.engine.provide<engine::Renderer>(r);
    h.engine.addSubsystem(r);
    h.load(0);
    auto* box = h.engine.scenes().activeScene().find("Box");
    auto* mr = box->getComponent<engine::MeshRenderer>();
    EXPECT_TRUE(mr->isVisible());
    box->transform().setPosition(Vec3(0, 0, -10));
    h.step();
    EXPECT_FALSE(mr->isVisible()) << "behind the camera";
    // The box goes back in front of the camera, so that only the hidden camera can explain the
    // next result.
    box->transform().setPosition(Vec3(0, 0, 10));
    h.engine.scenes().activeScene().find("Camera")->setActive(false);
    h.step();
    EXPECT_FALSE(mr->isVisible()) << "no camera sees it";
}

// The inner block destroys the renderer while the scene and its MeshRenderer live on. The
// component registered itself as a drawable, so its later destruction must cope with the renderer
// being gone.
TEST(RenderHeadless, ComponentsOutlivingTheRendererDoNotTouchIt) {
    vtest::EngineHarness h(engine::SceneTable{{0, "S", [](engine::Scene& s) {
                                                   s.createObject("Box").addComponent<engine::MeshRenderer>(
                                                       engine::Mesh::box(), nullptr);
                                               }}});
    {
        engine::Renderer r;
        h.engine.provide<engine::Renderer>(r);
        h.engine.addSubsystem(r);
        h.load(0);
        EXPECT_EQ(r.drawables().size(), 1u);
    }
    // Destroying the renderer must also withdraw it as a service, or later lookups would return a
    // dangling pointer.
    EXPECT_EQ(h.engine.tryService<engine::Renderer>(), nullptr);
    // The harness destroys the scene after the renderer is gone: must not crash (ASan checks).
}

TEST(RenderRain, PlaysOnAwakeStopsAndRestarts) {
    vtest::EngineHarness h(engine::SceneTable{{0, "S", [](engine::Scene& s) {
                                                   s.createObject("Rain").addComponent<engine::ParticleSystem>();
                                                   // The flag is set after addComponent has returned,
                                                   // so the system must read it later than that for
                                                   // this one to stay off.
                                                   s.createObject("Dry").addComponent<engine::ParticleSystem>().playOnAwake = false;
                                               }}});
    engine::Renderer r;
    h.engine.provide<engine::Renderer>(r);
    h.engine.addSubsystem(r);
    h.load(0);
    auto* rain = h.engine.scenes().activeScene().find("Rain")->getComponent<engine::ParticleSystem>();
    auto* dry = h.engine.scenes().activeScene().find("Dry")->getComponent<engine::ParticleSystem>();
    h.step(30);
    EXPECT_TRUE(rain->isPlaying());
    // Loading already plays one frame, so 30 more steps make 31 frames of 1/60 s.
    EXPECT_NEAR(rain->playTime(), 31.0f / 60.0f, 1e-3f);
    EXPECT_FALSE(dry->isPlaying());
    rain->stop();
    h.step();
    EXPECT_FALSE(rain->isPlaying()) << "a stopped system does not wake up again by itself";
    rain->play();
    rain->play();  // no change when already playing
    h.step();
    EXPECT_TRUE(rain->isPlaying());
    // Starting again counts from zero: one step after play() the time is a single frame, not a
    // continuation of the earlier 31.
    EXPECT_NEAR(rain->playTime(), 1.0f / 60.0f, 1e-4f);
}

// Valid sequences of one to four bytes give one code point: E2 82 AC carries the bits 2, 02 and
// 2C, which join to 20AC. In the malformed cases each bad byte gives its own U+FFFD, so the
// surrogate's three bytes give three, and decoding resumes at the next good byte, as the z after
// FF shows.
TEST(RenderUtf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"NÃO", U"NÃO"},
        {"OPÇÕES", U"OPÇÕES"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},
        {"\xC3", U"\uFFFD"},           // cut short
        {"\xC0\xAF", U"\uFFFD\uFFFD"},  // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) EXPECT_EQ(engine::decodeUtf8(c.in), c.out) << c.in;
}

TEST(RenderTextures, AreDeterministicTileableAndNotFlat) {
    using Maker = engine::BitmapPtr (*)(int, std::uint32_t);
    const std::pair<const char*, Maker> makers[] = {
        {"noise", content::makeNoiseTexture}, {"bark", content::makeBarkTexture},   {"grass", content::makeGrassTexture},
        {"planks", content::makePlanksTexture}, {"sand", content::makeSandTexture}, {"stone", content::makeStoneTexture},
        {"dirt", content::makeDirtTexture},   {"needles", content::makeNeedlesTexture},
    };
    for (auto [name, make] : makers) {
        auto a = make(64, 11), b = make(64, 11), c = make(64, 12);
        EXPECT_EQ(a->rgba(), b->rgba()) << name << " differs between runs";
        EXPECT_NE(a->rgba(), c->rgba()) << name << " ignores its seed";
        // Across the wrap the step is no bigger than typical steps inside the picture.
        double wrapStep = 0, innerStep = 0, lo = 255, hi = 0;
        for (int y = 0; y < 64; ++y) {
            wrapStep += std::abs(int(a->pixel(63, y)[1]) - int(a->pixel(0, y)[1]));
            innerStep += std::abs(int(a->pixel(31, y)[1]) - int(a->pixel(32, y)[1]));
            lo = std::min<double>(lo, a->pixel(y, y)[1]);
            hi = std::max<double>(hi, a->pixel(y, y)[1]);
        }
        EXPECT_LT(wrapStep, innerStep * 3 + 64 * 4) << name << " has a seam";
        EXPECT_GT(hi - lo, 8) << name << " is flat";
    }
}

// Within an engine a painted picture asked for twice is one picture, byte for byte what its painter
// makes; another size or seed is another picture; once nobody holds it, the next ask paints it afresh
// (whole pixels, not a copy a device has taken).
TEST(RenderTextures, SharedPicturesArePaintedOncePerEngineWhileHeld) {
    vtest::EngineHarness h(engine::SceneTable{{0, "S", [](engine::Scene&) {}}});
    auto a = content::sharedTexture(content::makePlanksTexture, 64, 4);
    auto b = content::sharedTexture(content::makePlanksTexture, 64, 4);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->rgba(), content::makePlanksTexture(64, 4)->rgba());
    EXPECT_TRUE(a->deviceOnly);
    for (auto other : {content::sharedTexture(content::makePlanksTexture, 64, 5),
                       content::sharedTexture(content::makePlanksTexture, 32, 4),
                       content::sharedTexture(content::makeSandTexture, 64, 4)}) {
        EXPECT_NE(other, a);
        EXPECT_NE(other->rgba(), a->rgba());
    }
    const std::weak_ptr<const engine::Bitmap> was = a;
    a->releasePixels();  // as the device does at its first draw
    a.reset();
    b.reset();
    EXPECT_TRUE(was.expired());
    auto again = content::sharedTexture(content::makePlanksTexture, 64, 4);
    ASSERT_TRUE(again->complete());
    EXPECT_EQ(again->rgba(), content::makePlanksTexture(64, 4)->rgba());
}

// Each mip level halves the sides (never below one) and averages the 2 x 2 block above each texel;
// an odd last column or row repeats its edge rather than reading past the bitmap.
TEST(RenderMipmaps, HalveSidesAndAverageBlocks) {
    struct Case {
        int w, h, outW, outH;
    };
    const Case cases[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 8, 1, 4}, {7, 1, 3, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        engine::Bitmap src(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                std::uint8_t* p = src.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 30 + y * 7);
                p[1] = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0);
                p[2] = static_cast<std::uint8_t>(y * 40);
                p[3] = 255;
            }
        engine::Bitmap out = engine::halveBitmap(src);
        ASSERT_EQ(out.width, c.outW) << c.w << "x" << c.h;
        ASSERT_EQ(out.height, c.outH) << c.w << "x" << c.h;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                for (int k = 0; k < 4; ++k) {
                    const int x0 = std::min(2 * x, c.w - 1), x1 = std::min(2 * x + 1, c.w - 1);
                    const int y0 = std::min(2 * y, c.h - 1), y1 = std::min(2 * y + 1, c.h - 1);
                    const int sum = src.pixel(x0, y0)[k] + src.pixel(x1, y0)[k] + src.pixel(x0, y1)[k] + src.pixel(x1, y1)[k];
                    EXPECT_NEAR(out.pixel(x, y)[k], sum / 4.0, 0.5) << c.w << "x" << c.h << " at " << x << "," << y;
                }
    }
        // A grey bitmap halves into a grey one, a byte a texel.
    engine::Bitmap grey(3, 2, 1);
    const std::uint8_t values[] = {0, 10, 250, 7, 100, 3};
    std::copy(std::begin(values), std::end(values), grey.rgba().begin());
    engine::Bitmap greyOut = engine::halveBitmap(grey);
    ASSERT_TRUE(greyOut.grey());
    ASSERT_EQ(greyOut.rgba().size(), 1u);
    EXPECT_EQ(greyOut.rgba()[0], (0 + 10 + 7 + 100 + 2) / 4);
    // A checkerboard averages to mid grey, rounded to nearest (127.5 up).
    engine::Bitmap checker(2, 2);
    checker.pixel(0, 0)[0] = checker.pixel(1, 1)[0] = 255;
    checker.pixel(1, 0)[0] = checker.pixel(0, 1)[0] = 0;
    EXPECT_EQ(engine::halveBitmap(checker).pixel(0, 0)[0], 128);
}

// Once a device has taken a deviceOnly bitmap's pixels, the picture keeps its size and channels but
// has no pixels here: it is no longer complete, and any read of them, through a pixel or the whole
// buffer, stops the program with a line naming the picture's size rather than reading what is gone.
TEST(BitmapDeathTest, PixelsReadAfterTheDeviceTookThemStopTheProgram) {
    for (const int channels : {4, 1}) {
        auto kept = std::make_shared<engine::Bitmap>(8, 4, channels);
        auto taken = std::make_shared<engine::Bitmap>(8, 4, channels);
        taken->deviceOnly = true;
        taken->releasePixels();
        EXPECT_TRUE(kept->complete());
        EXPECT_FALSE(kept->released());
        EXPECT_FALSE(taken->complete());
        EXPECT_TRUE(taken->released());
        EXPECT_EQ(taken->width, 8);
        EXPECT_EQ(taken->height, 4);
        EXPECT_EQ(taken->grey(), channels == 1);
        const engine::BitmapPtr picture = taken;
        EXPECT_DEATH((void)picture->pixel(1, 1), "8x4 picture were read after the device took them");
        EXPECT_DEATH((void)picture->rgba().size(), "8x4 picture were read after the device took them");
        EXPECT_DEATH((void)engine::halveBitmap(*picture), "read after the device took them");
        EXPECT_DEATH((void)taken->pixel(0, 0), "read after the device took them") << "nor written";
    }
}

// Once a device has taken a deviceOnly mesh's vertices, the mesh keeps its bounds, index count and
// version (so renderers still cull, batch and draw it) but any read of its vertices or indices, by
// hand, by appending it to another mesh, by tiling it or by working out its bounds again, stops the
// program with a line naming it rather than reading what is gone.
TEST(MeshDeathTest, VerticesReadAfterTheDeviceTookThemStopTheProgram) {
    auto taken = engine::Mesh::sphere(1.0f, 12, 8);
    const std::size_t indices = taken->indices().size();
    const engine::Bounds bounds = taken->bounds();
    const unsigned version = taken->version();
    taken->deviceOnly = true;
    taken->releaseVertices();
    EXPECT_TRUE(taken->released());
    EXPECT_EQ(taken->indexCount(), indices);
    EXPECT_EQ(taken->bounds().min, bounds.min);
    EXPECT_EQ(taken->bounds().max, bounds.max);
    EXPECT_EQ(taken->version(), version);
    engine::MeshRenderer r(taken, engine::makeMaterial(engine::Vec4(1)));
    EXPECT_TRUE(r.hasShape());
    EXPECT_EQ(r.localBounds().max, bounds.max);
    const std::string line = "mesh of " + std::to_string(indices / 3) + " triangles were read after the device took them";
    const engine::MeshPtr& mesh = taken;
    EXPECT_DEATH((void)mesh->positions().size(), line);
    EXPECT_DEATH((void)mesh->normals().size(), line);
    EXPECT_DEATH((void)mesh->uvs().size(), line);
    EXPECT_DEATH((void)mesh->indices().size(), line);
    EXPECT_DEATH(engine::Mesh().append(*mesh), line);
    EXPECT_DEATH(taken->recalculateBounds(), line);
    auto ground = engine::Mesh::heightmapGround(std::vector<float>(41 * 41, 0.0f), 41, 41, 2.0f);
    ASSERT_NE(engine::tileMesh(*ground), nullptr);
    ground->releaseVertices();
    EXPECT_DEATH((void)engine::tileMesh(*ground), "read after the device took them");
    EXPECT_EQ(engine::tileMesh(*taken), nullptr) << "a mesh too small to tile is passed over without a read";
}

}  // namespace

// The desktop's GL functions are looked up once from the context; a driver that lacks one must be
// named, not crash the first frame that calls it. (No context here: the look-ups are made up.)
namespace glload {
const char* gRefused = nullptr;
int gAsked = 0;
void* fakeResolve(const char* name) {
    ++gAsked;
    static char somewhere;
    return gRefused && std::string_view(name) == gRefused ? nullptr : &somewhere;
}
}  // namespace glload

TEST(GlFunctionLookUp, NamesTheOneFunctionTheDriverLacksAndCountsAsLoadedOnlyWithAll) {
#ifndef __EMSCRIPTEN__
    std::string missing;
    glload::gRefused = "glBlitFramebuffer";
    EXPECT_FALSE(engine::loadGlFunctions(glload::fakeResolve, missing));
    EXPECT_EQ(missing, "glBlitFramebuffer");
    EXPECT_FALSE(engine::glFunctionsLoaded());

    glload::gRefused = nullptr;
    glload::gAsked = 0;
    EXPECT_TRUE(engine::loadGlFunctions(glload::fakeResolve, missing));
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(engine::glFunctionsLoaded());
    EXPECT_GT(glload::gAsked, 50);  // the whole list, not a few

    EXPECT_FALSE(engine::loadGlFunctions(nullptr, missing));
    EXPECT_FALSE(missing.empty());
    EXPECT_FALSE(engine::glFunctionsLoaded());
#endif
}

namespace {

// What a grade keeps at each graphics level and with fewer flashes asked for: level 0 keeps only the
// vignette; reduced flashing takes the fringes and the shake; nonsense is held to a sane range.
TEST(PictureGrade, LevelsAndReducedFlashingKeepWhatTheyAllow) {
    struct Row {
        int level;
        bool reduced;
        bool grainKept, fringeKept;
    } rows[] = {
        {0, false, false, false}, {0, true, false, false}, {1, false, true, true},
        {1, true, true, false},   {2, false, true, true},  {2, true, true, false},
    };
    for (const Row& r : rows) {
        engine::Renderer renderer;
        renderer.setQualityLevel(r.level);
        renderer.setReducedFlashing(r.reduced);
        engine::PictureGrade asked;
        asked.vignette = 0.5f;
        asked.edge = 0.3f;
        asked.grain = 0.2f;
        asked.fringe = 0.01f;
        asked.shift = engine::Vec2(0.002f, -0.001f);
        renderer.setPictureGrade(asked);
        const engine::PictureGrade g = renderer.appliedPictureGrade();
        SCOPED_TRACE("level " + std::to_string(r.level) + (r.reduced ? ", reduced flashing" : ""));
        EXPECT_FLOAT_EQ(g.vignette, 0.5f);
        EXPECT_FLOAT_EQ(g.grain, r.grainKept ? 0.2f : 0.0f);
        EXPECT_FLOAT_EQ(g.edge, r.grainKept ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(g.fringe, r.fringeKept ? 0.01f : 0.0f);
        EXPECT_EQ(g.shift, r.fringeKept ? asked.shift : engine::Vec2(0));
    }
    engine::Renderer renderer;
    engine::PictureGrade wild;
    wild.vignette = std::nanf("");
    wild.grain = 7.0f;
    wild.fringe = -1.0f;
    wild.shift = engine::Vec2(3.0f, std::numeric_limits<float>::infinity());
    renderer.setPictureGrade(wild);
    const engine::PictureGrade g = renderer.appliedPictureGrade();
    EXPECT_EQ(g.vignette, 0.0f);
    EXPECT_EQ(g.grain, 1.0f);
    EXPECT_EQ(g.fringe, 0.0f);
    EXPECT_EQ(g.shift, engine::Vec2(0.05f, 0.0f));
}

}  // namespace
