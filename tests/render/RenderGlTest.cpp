// The renderer on a real GL context (SDL offscreen driver): light, fog, sky, hiding, ground tiles, lights
// switched at run time, multisampling, text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "GlFixture.hpp"
#include "harness/EngineHarness.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/UiDrawList.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/SampleBudget.hpp"

namespace {

using engine::Vec3;
using engine::Vec4;

// An unrotated camera looks along +z, so from the default place it sees what stands around the
// origin. The 60 degrees are the picture's full height; the pixel positions sampled in the tests
// rest on that. The component is returned so that a test can change its far plane, turn it or hang
// a light on its object.
engine::Camera& addCamera(engine::Scene& s, Vec3 pos = Vec3(0, 0, -5)) {
    auto& o = s.createObject("Camera");
    o.transform().setPosition(pos);
    auto& c = o.addComponent<engine::Camera>();
    c.fieldOfView = 60;
    return c;
}

// No fog, no ambient, black sky: only what the test lights shows.
engine::RenderSettings& darkWorld(engine::Scene& s) {
    auto& rs = s.createObject("Env").addComponent<engine::RenderSettings>();
    rs.skyTop = rs.skyHorizon = Vec3(0);
    rs.ambientColor = Vec3(0);
    rs.starDensity = 0;
    rs.fog = false;
    return rs;
}

// The base colour is black and the colour comes from emission, so the box shows the same in a dark
// world with no light at all. The box mesh is one unit wide and centred on its origin, which makes
// the scale its size in world units.
engine::MeshRenderer& glowingBox(engine::Scene& s, const char* name, Vec3 pos, Vec3 size, Vec3 glow = Vec3(1)) {
    auto& o = s.createObject(name);
    o.transform().setPosition(pos);
    o.transform().setLocalScale(size);
    auto mat = engine::makeMaterial(Vec4(0, 0, 0, 1));
    mat->emission = glow;
    return o.addComponent<engine::MeshRenderer>(engine::Mesh::box(), mat);
}

// Each level takes its own path to the window: scaled (0), scaled and multisampled (1), multisampled at full
// size (2); without multisampling at full size the world is drawn straight into the window.
class FlashlightAtLevel : public ::testing::TestWithParam<int> {};

TEST_P(FlashlightAtLevel, CentreIsBrighterThanTheCorners) {
    vtest::GlScene g(160, 120, [](engine::Scene& s) {
        darkWorld(s);
        engine::Camera& cam = addCamera(s);
        auto& wall = s.createObject("Wall");
        wall.transform().setPosition(Vec3(0, 0, 4));
        wall.transform().setLocalScale(Vec3(30, 30, 0.2f));
        wall.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1)));
        // As a child of the camera, the torch shares its place and direction, so the beam lands on
        // the middle of the picture.
        auto& torch = s.createObject("Torch", &cam.object());
        auto& spot = torch.addComponent<engine::Light>(engine::Light::Type::Spot);
        spot.intensity = 10;
        spot.range = 30;
        spot.spotAngle = 30;
    });
    VANTOR_REQUIRE_GL(g);
    g.renderer.setQualityLevel(GetParam());
    g.shoot();
    const engine::Bitmap& b = g.shoot();
    ASSERT_EQ(b.width, 160);
    ASSERT_EQ(b.height, 120);
    float centre = vtest::meanLuma(b, 80, 60, 3);
    // Each patch is centred 5 pixels in from two edges (154 = 159 - 5, 114 = 119 - 5). Seen from
    // the camera these points lie about 42 degrees off the axis, outside the torch's 30 degree
    // beam.
    float corners = (vtest::meanLuma(b, 5, 5, 3) + vtest::meanLuma(b, 154, 5, 3) + vtest::meanLuma(b, 5, 114, 3) +
                     vtest::meanLuma(b, 154, 114, 3)) / 4;
    EXPECT_GT(centre, 60) << "the lit spot should be clearly visible";
    // With black corners this asks only for more than 10, which is why the centre also has a floor
    // of its own. Corners at 20 would need a centre above 70.
    EXPECT_GT(centre, corners * 3 + 10);
}
INSTANTIATE_TEST_SUITE_P(RenderGl, FlashlightAtLevel, ::testing::Values(0, 1, 2));

TEST(RenderGl, SkyFillsOnlyWhatTheWorldLeavesOpenOnEveryFrame) {
    vtest::GlScene g(96, 64, [](engine::Scene& s) {
        auto& rs = darkWorld(s);
        rs.skyTop = rs.skyHorizon = Vec3(0.5f);
        addCamera(s);
        // Covers the left half of the view, at the camera's height.
        glowingBox(s, "Block", Vec3(-3, 0, 2), Vec3(6, 20, 1), Vec3(1, 0, 0));
    });
    VANTOR_REQUIRE_GL(g);
    // One good frame is not enough: depth or draw state left behind by a frame could spoil the sky
    // or the block in the next one.
    for (int frame = 0; frame < 3; ++frame) {
        const engine::Bitmap& b = g.shoot();
        // The block spans x from -6 to 0 and the camera stands at x = 0, so column 10 looks at the
        // block and column 85 at open sky.
        const std::uint8_t* left = b.pixel(10, 32);
        const std::uint8_t* right = b.pixel(85, 32);
        EXPECT_GT(left[0], 200) << "frame " << frame << ": the sky must not cover the world";
        // Blue tells the two apart: the red block has none, while sky drawn over it would read
        // about 128 (0.5 * 255).
        EXPECT_LT(left[2], 20) << "frame " << frame;
        EXPECT_NEAR(right[0], 128, 12) << "frame " << frame << ": open sky must be drawn";
        EXPECT_NEAR(right[2], 128, 12) << "frame " << frame;
    }
}

TEST(RenderGl, AWideGroundIsDrawnOnlyWhereTheViewReaches) {
    vtest::GlScene g(96, 64, [](engine::Scene& s) {
        darkWorld(s);
        auto& cam = addCamera(s, Vec3(0, 2, 0));
        cam.transform().setLocalEulerAngles(Vec3(20, 90, 0));  // looking down and along +x
        // 81 by 81 flat heights make 80 by 80 cells of two triangles, 12800 in all. The limit
        // below is half of that, so sending the whole ground fails even when the picture looks
        // right.
        std::vector<float> heights(81 * 81, 0.0f);
        auto& ground = s.createObject("Ground");
        auto mat = engine::makeMaterial(Vec4(0, 0, 0, 1));
        mat->emission = Vec3(0, 1, 0);
        ground.addComponent<engine::MeshRenderer>(engine::Mesh::heightmapGround(heights, 81, 81, 2.0f), mat);
    });
    VANTOR_REQUIRE_GL(g);
    g.shoot();
    const engine::Bitmap& b = g.shoot();
    // Seen from above, the ground fills the lower picture wherever it lies in view.
    for (int x : {5, 48, 90}) EXPECT_GT(b.pixel(x, 60)[1], 200) << "x " << x;
    EXPECT_GT(g.renderer.stats().triangles, 0);
    EXPECT_LT(g.renderer.stats().triangles, 80 * 80 * 2 / 2) << "ground out of view should not be sent";
}

// Boxes along the view at growing distance in a grey fog: those wholly past the fog's reach are not sent,
// and the last one drawn already wears the fog's colour, so dropping it shows no step.
TEST(RenderGl, NothingIsDrawnPastTheFogsReachAndTheEdgeIsAlreadyFog) {
    constexpr float kDensity = 0.1f;
    // The distance is asked of the settings rather than written here, so the rows follow the cull
    // share if it changes. At this distance a colour has faded to exactly that share.
    const float reach = engine::RenderSettings::fogReach(kDensity);
    struct Row {
        float distance;
        bool sent;
    };
    // The middle rows sit close on either side of the limit, to catch a cull that comes too early
    // or too late. The outer rows are plainly near and plainly far.
    const Row rows[] = {{reach * 0.3f, true}, {reach - 1.0f, true}, {reach + 1.5f, false}, {reach * 1.6f, false}};
    for (const Row& row : rows) {
        vtest::GlScene g(64, 48, [&](engine::Scene& s) {
            auto& rs = darkWorld(s);
            rs.fog = true;
            rs.fogDensity = kDensity;
            // The fog must end in the same grey as the open sky. The far rows can then expect 128
            // whether the wall was drawn in full fog or left out.
            rs.skyTop = rs.skyHorizon = Vec3(0.5f);
            engine::Camera& cam = addCamera(s, Vec3(0));
            cam.farClip = 200;  // the far plane alone would draw them all
            // A wall facing the camera: its nearest point is `distance` away.
            glowingBox(s, "Wall", Vec3(0, 0, row.distance + 0.5f), Vec3(200, 200, 1), Vec3(1, 0, 0));
        });
        VANTOR_REQUIRE_GL(g);
        g.renderer.setQualityLevel(2);
        g.shoot();
        const engine::Bitmap& b = g.shoot();
        // The wall is the only mesh in the scene, so any draw call means it was sent. This counts
        // on the sky not being part of drawCalls.
        EXPECT_EQ(g.renderer.stats().drawCalls > 0, row.sent) << "wall at " << row.distance;
        const std::uint8_t* mid = b.pixel(32, 24);
        // Puts the row at 0.3 of the reach on the near side and the others on the far side. The
        // row one unit inside the reach belongs there only while the reach is above 10, so a much
        // higher density would need another split.
        if (row.distance > reach * 0.9f) {
            EXPECT_NEAR(mid[0], 128, 6) << "wall at " << row.distance << " must melt into the fog";
            EXPECT_NEAR(mid[1], 128, 6) << "wall at " << row.distance;
        } else {
            // The wall has no green of its own, so green comes from the fog alone, and the lead of
            // red over green shows how much of the wall's colour is left.
            EXPECT_GT(mid[0], mid[1] + 40) << "a near wall keeps its colour";
        }
    }
}

// Linear fog: a wall nearer than its start keeps its colour, one halfway is half fog (in linear light), one at
// its end is all fog, and one past its end is not sent at all.
TEST(RenderGl, LinearFogRunsFromItsStartToItsEndWhereDrawingStops) {
    constexpr float kStart = 10, kEnd = 30;
    struct Row {
        float distance;
        bool sent;
        int red, green;  // expected, of 255
    };
    // Fog 0.5 grey (0.25 linear), the wall pure red: halfway is sqrt(0.625) red and sqrt(0.125) green.
    const Row rows[] = {{6, true, 255, 0}, {20, true, 202, 90}, {29.6f, true, 130, 126}, {31, false, 128, 128}};
    for (const Row& row : rows) {
        vtest::GlScene g(64, 48, [&](engine::Scene& s) {
            auto& rs = darkWorld(s);
            rs.fog = true;
            rs.fogDensity = 0.001f;  // would leave the wall almost untouched: the linear fog must win
            rs.fogStart = kStart;
            rs.fogEnd = kEnd;
            rs.skyTop = rs.skyHorizon = Vec3(0.5f);
            engine::Camera& cam = addCamera(s, Vec3(0));
            cam.farClip = 200;
            glowingBox(s, "Wall", Vec3(0, 0, row.distance + 0.5f), Vec3(200, 200, 1), Vec3(1, 0, 0));
        });
        VANTOR_REQUIRE_GL(g);
        g.shoot();
        const engine::Bitmap& b = g.shoot();
        EXPECT_EQ(g.renderer.stats().drawCalls > 0, row.sent) << "wall at " << row.distance;
        const std::uint8_t* mid = b.pixel(32, 24);
        EXPECT_NEAR(mid[0], row.red, 4) << "wall at " << row.distance;
        EXPECT_NEAR(mid[1], row.green, 4) << "wall at " << row.distance;
    }
}

// One box with a simpler stand-in from 10 units and nothing from 20: each distance draws what it should.
TEST(RenderGl, StandInsAreDrawnByTheCamerasDistance) {
    const struct {
        float distance;
        bool red, drawn;
    } rows[] = {{5, false, true}, {15, true, true}, {25, false, false}};
    for (const auto& row : rows) {
        vtest::GlScene g(64, 48, [&](engine::Scene& s) {
            darkWorld(s);
            addCamera(s, Vec3(0));
            auto red = engine::makeMaterial(Vec4(0, 0, 0, 1));
            red->emission = Vec3(1, 0, 0);
            auto& box = glowingBox(s, "Box", Vec3(0, 0, row.distance), Vec3(4, 4, 1), Vec3(0, 1, 0));
            box.setDetails({{20.0f, nullptr, nullptr}, {10.0f, engine::Mesh::box(), red}});
        });
        VANTOR_REQUIRE_GL(g);
        g.shoot();
        const std::uint8_t* mid = g.shoot().pixel(32, 24);
        EXPECT_EQ(g.renderer.stats().drawCalls > 0, row.drawn) << row.distance;
        EXPECT_EQ(mid[0] > 200, row.red && row.drawn) << row.distance;
        EXPECT_EQ(mid[1] > 200, !row.red && row.drawn) << row.distance;
    }
}

// A flashlight with shadows: only what stands in its beam goes into the shadow map, and the box in the
// beam still throws its shadow onto the wall behind it (seen from a step aside).
TEST(RenderGl, OnlyWhatStandsInTheBeamIsDrawnIntoTheShadowMap) {
    vtest::GlScene g(96, 64, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s, Vec3(3, 0, 0));
        auto white = engine::makeMaterial(Vec4(1, 1, 1, 1));
        white->specular = 0;
        auto solid = [&](const char* name, Vec3 at, Vec3 size) {
            auto& o = s.createObject(name);
            o.transform().setPosition(at);
            o.transform().setLocalScale(size);
            o.addComponent<engine::MeshRenderer>(engine::Mesh::box(), white);
        };
        solid("Wall", {0, 0, 20}, {60, 60, 0.5f});
        solid("In The Beam", {0, 0, 10}, {1.5f, 1.5f, 1.5f});
        solid("Behind The Lamp", {0, 0, -6}, Vec3(1));
        solid("Beside The Beam", {9, 0, 10}, Vec3(1));
        solid("Past The Reach", {0, 0, 42}, Vec3(1));  // a full beam of range 30 reaches 39
        auto& spot = s.createObject("Lamp").addComponent<engine::Light>(engine::Light::Type::Spot);
        spot.intensity = 10;
        spot.range = 30;
        spot.spotAngle = 52;
    });
    VANTOR_REQUIRE_GL(g);
    g.renderer.setQualityLevel(2);
    g.shoot();
    const engine::Bitmap& b = g.shoot();
    EXPECT_EQ(g.renderer.stats().shadowCasters, 2) << "the wall and the box in the beam";
    // The box's shadow lands on the wall around the beam's axis (x = 0), the box itself further left.
    const engine::Mat4 vp = g.scene().find("Camera")->getComponent<engine::Camera>()->viewProjection();
    auto onScreen = [&](Vec3 p) {
        engine::Vec4 c = vp * engine::Vec4(p, 1);
        return engine::Vec2((c.x / c.w * 0.5f + 0.5f) * 96.0f, (0.5f - c.y / c.w * 0.5f) * 64.0f);
    };
    const engine::Vec2 shade = onScreen({0, 0, 19.7f}), lit = onScreen({0, 2.6f, 19.7f});
    const float inShadow = vtest::meanLuma(b, static_cast<int>(shade.x), static_cast<int>(shade.y), 1);
    const float inLight = vtest::meanLuma(b, static_cast<int>(lit.x), static_cast<int>(lit.y), 1);
    EXPECT_GT(inLight, 60);
    EXPECT_LT(inShadow, inLight * 0.5f);
}

TEST(RenderGl, LightsSwitchedBetweenFramesChangeThePicture) {
    // The scene builder fills in both pointers, so they may be used only once the scene has been
    // built. The ASSERT after the first shot checks that.
    engine::Light* flash = nullptr;
    engine::Light* second = nullptr;
    vtest::GlScene g(128, 64, [&](engine::Scene& s) {
        darkWorld(s);
        addCamera(s, Vec3(0, 0, -6));
        auto& wall = s.createObject("Wall");
        wall.transform().setLocalScale(Vec3(40, 40, 0.2f));
        wall.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1)));
        // Two beams from the left and right, and a flash in front of the wall.
        for (float x : {-3.0f, 3.0f}) {
            auto& torch = s.createObject("Torch");
            torch.transform().setPosition(Vec3(x, 0, -3));
            auto& spot = torch.addComponent<engine::Light>(engine::Light::Type::Spot);
            spot.intensity = 10;
            spot.range = 20;
            spot.spotAngle = 40;
            // Keeps the right-hand beam, the one at x = 3; the left one stays on through all the
            // shots as the reference.
            if (x > 0) second = &spot;
        }
        auto& f = s.createObject("Flash");
        f.transform().setPosition(Vec3(0, 0, -2));
        flash = &f.addComponent<engine::Light>(engine::Light::Type::Point);
        flash->intensity = 0.6f;
        flash->range = 6;
    });
    VANTOR_REQUIRE_GL(g);
    g.shoot();  // the scene goes live
    ASSERT_TRUE(flash && second);
    flash->setEnabled(false);
    second->setEnabled(false);
    // Each shot is kept as a bitmap of its own, because the three are compared after the later
    // frames have been drawn.
    const engine::Bitmap one = g.shoot();
    second->setEnabled(true);
    const engine::Bitmap two = g.shoot();
    flash->setEnabled(true);
    const engine::Bitmap lit = g.shoot();
    // The beams meet the wall 3 units either side of the middle: about 28 pixels off the centre column.
    float leftOne = vtest::meanLuma(one, 36, 32, 2), rightOne = vtest::meanLuma(one, 92, 32, 2);
    EXPECT_GT(leftOne, rightOne + 20) << "one beam lights one side";
    EXPECT_GT(vtest::meanLuma(two, 92, 32, 2), rightOne + 20) << "the second beam must reach the picture";
    // Guards against a new light taking the place of an old one: the left side must stay within 6
    // of what it was with a single beam.
    EXPECT_NEAR(vtest::meanLuma(two, 36, 32, 2), leftOne, 6) << "adding a beam keeps the first";
    // Column 64, row 10 lies midway between the beams and about 2.3 units above their height,
    // outside both cones. The flash is 3 units from that point, within its range of 6, so a gain
    // there can only come from the flash.
    EXPECT_GT(vtest::meanLuma(lit, 64, 10, 2), vtest::meanLuma(two, 64, 10, 2) + 10)
        << "switching the flash on must light the wall";
}

// What a point light's reach takes in is drawn with it, whole batches beyond it without: a wall whose
// middle lies past the lamp's reach still shows the lamp on its near end, and its far end stays dark.
TEST(RenderGl, APointLightReachesWhatItsRangeTouchesNotOnlyWhatItsMiddleDoes) {
    vtest::GlScene g(128, 64, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s, Vec3(0, 0, -8));
        auto& wall = s.createObject("Wall");
        wall.transform().setPosition(Vec3(3, 0, 0));
        wall.transform().setLocalScale(Vec3(10, 3, 0.2f));
        wall.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1)));
        auto& lamp = s.createObject("Lamp");
        lamp.transform().setPosition(Vec3(-3, 0, -1));
        auto& light = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
        light.intensity = 1;
        light.range = 4;  // the wall's middle stands 6 units off
    });
    VANTOR_REQUIRE_GL(g);
    g.shoot();
    const engine::Bitmap b = g.shoot();
    // The wall runs from x = -2 (about pixel 50) to x = 8 (about 119).
    EXPECT_GT(vtest::meanLuma(b, 55, 32, 2), 60) << "the end next to the lamp";
    EXPECT_LT(vtest::meanLuma(b, 112, 32, 2), 4) << "the end past its reach";
}

TEST(RenderGl, AFlashWhoseReachTakesInTheViewIsNotCrowdedOutByNearerSmallLamps) {
    // Four small lamps by the camera, each lighting only a little round itself, and a flash far above
    // whose reach takes in everything: the wall in front must show the flash.
    vtest::GlScene g(64, 48, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s, Vec3(0, 0, -5));
        auto& wall = s.createObject("Wall");
        wall.transform().setLocalScale(Vec3(20, 20, 0.2f));
        wall.addComponent<engine::MeshRenderer>(engine::Mesh::box(), engine::makeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1)));
        for (float x : {-1.5f, -0.5f, 0.5f, 1.5f}) {
            auto& lamp = s.createObject("Lamp");
            lamp.transform().setPosition(Vec3(x, -1.2f, -4));
            auto& light = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
            light.range = 0.5f;  // never reaches the wall
        }
        auto& flash = s.createObject("Flash");
        flash.transform().setPosition(Vec3(10, 40, -20));
        auto& light = flash.addComponent<engine::Light>(engine::Light::Type::Point);
        light.intensity = 2;
        light.range = 140;
    });
    VANTOR_REQUIRE_GL(g);
    g.shoot();
    const engine::Bitmap b = g.shoot();
    EXPECT_GT(vtest::meanLuma(b, 32, 12, 3), 40) << "the flash is left out for lamps nearer the camera";
}

namespace {

// Mean colour over a square of half-size r around (x, y).
std::array<float, 3> meanColour(const engine::Bitmap& b, int x, int y, int r) {
    std::array<float, 3> sum{};
    int n = 0;
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx) {
            for (int c = 0; c < 3; ++c) sum[c] += b.pixel(xx, yy)[c];
            ++n;
        }
    for (float& c : sum) c /= static_cast<float>(n);
    return sum;
}

// Three quads in a row under a lamp at the camera: the outer two stand mirror-wise to it, so they are
// lit alike and must show alike wherever they differ only in how their colour or facing is given.
struct MirroredPair {
    engine::MaterialPtr left, middle, right;
    float rightTurn = 0;  // degrees about y: 180 shows the right quad's back
};

engine::Bitmap shootMirrored(const MirroredPair& pair, bool& ok) {
    vtest::GlScene g(96, 48, [&](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        const float xs[] = {-2, 0, 2};
        const engine::MaterialPtr mats[] = {pair.left, pair.middle, pair.right};
        for (int i = 0; i < 3; ++i) {
            auto& o = s.createObject("Quad");
            o.transform().setPosition(Vec3(xs[i], 0, 0));
            if (i == 2) o.transform().setLocalEulerAngles(Vec3(0, pair.rightTurn, 0));
            o.addComponent<engine::MeshRenderer>(engine::Mesh::quad(engine::Vec2(1.4f)), mats[i]);
        }
        auto& lamp = s.createObject("Lamp");
        lamp.transform().setPosition(Vec3(0, 0, -4));
        auto& light = lamp.addComponent<engine::Light>(engine::Light::Type::Point);
        light.intensity = 1;
        light.range = 12;
    });
    ok = g.ok();
    if (!ok) return {};
    g.shoot();
    return g.shoot();
}

engine::BitmapPtr solidBitmap(std::uint8_t r, std::uint8_t gr, std::uint8_t b) {
    auto bmp = std::make_shared<engine::Bitmap>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = bmp->pixel(x, y);
            p[0] = r, p[1] = gr, p[2] = b, p[3] = 255;
        }
    return bmp;
}

}  // namespace

// A plain colour and a white material over a picture of that colour draw alike, whatever picture the draw
// before left bound; and a two-sided surface seen from behind is lit as its front is.
TEST(RenderGl, PlainColoursMatchTheirPicturesAndTwoSidedBacksAreLitAsFronts) {
    using engine::makeMaterial;
    const Vec4 orange(200 / 255.0f, 120 / 255.0f, 40 / 255.0f, 1);
    struct Case {
        const char* what;
        MirroredPair pair;
    } cases[] = {
        {"a plain colour beside a picture of it",
         {makeMaterial(Vec4(1), solidBitmap(200, 120, 40)), makeMaterial(Vec4(1), solidBitmap(30, 200, 90)),
          makeMaterial(orange)}},
        {"a picture of a colour beside the plain colour",
         {makeMaterial(orange), makeMaterial(Vec4(1), solidBitmap(30, 200, 90)),
          makeMaterial(Vec4(1), solidBitmap(200, 120, 40))}},
        {"a two-sided back beside its front",
         {makeMaterial(orange), makeMaterial(Vec4(0.2f, 0.8f, 0.4f, 1)), makeMaterial(orange), 180}},
    };
    cases[2].pair.left->doubleSided = cases[2].pair.right->doubleSided = true;
    for (const Case& c : cases) {
        bool ok = false;
        const engine::Bitmap shot = shootMirrored(c.pair, ok);
        if (!ok) GTEST_SKIP() << "no GL context on the offscreen driver";
        // The outer quads' middles, at pixels 32 and 63 (mirror images about the window's centre).
        const std::array<float, 3> left = meanColour(shot, 32, 23, 3), right = meanColour(shot, 63, 23, 3);
        EXPECT_GT(left[0], left[1] + 20) << c.what << ": the orange quad must be lit and orange";
        EXPECT_GT(left[1], left[2] + 20) << c.what;
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(left[ch], right[ch], 1.0f) << c.what << ", channel " << ch;
    }
}

TEST(RenderGl, FogDarkensTheSameObjectWithDistance) {
    // The box keeps the same size on screen at each distance, so only fog changes its colour.
    std::vector<float> seen;
    for (float dist : {3.0f, 12.0f, 30.0f, 60.0f}) {
        vtest::GlScene g(64, 64, [dist](engine::Scene& s) {
            auto& rs = darkWorld(s);
            rs.fog = true;
            rs.fogDensity = 0.05f;
            addCamera(s, Vec3(0));
            // The edge grows with distance (1.2 at 3, 24 at 60) and the front face is at 0.8 of
            // the distance. At 3 the face is 2.4 away and keeps e^(-0.05 * 2.4), about 0.89 of
            // white or 226, well above the 180 asked for. At 60 it is 48 away and keeps about
            // 0.09, or 23. The sky is black, so fog darkens rather than greys.
            glowingBox(s, "Box", Vec3(0, 0, dist), Vec3(dist * 0.4f));
        });
        VANTOR_REQUIRE_GL(g);
        seen.push_back(vtest::meanLuma(g.shoot(), 32, 32, 2));
    }
    ASSERT_EQ(seen.size(), 4u);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1] - 5) << "at step " << i;
    EXPECT_GT(seen.front(), 180);
}

// None is the control case: without it, a scene that never showed the box would pass all the
// hidden cases.
enum class Hide { None, ObjectHidden, RendererOff, ParentHidden };
class HiddenIsNotDrawn : public ::testing::TestWithParam<Hide> {};

TEST_P(HiddenIsNotDrawn, OnlyAShownEnabledRendererReachesThePicture) {
    Hide how = GetParam();
    engine::MeshRenderer* box = nullptr;
    vtest::GlScene g(64, 64, [&](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        auto& holder = s.createObject("Holder");
        box = &glowingBox(s, "Box", Vec3(0), Vec3(2));
        // The holder gives the box an ancestor to hide. Both sit at the origin, so the box stays
        // in the middle of the picture.
        box->object().setParent(&holder);
    });
    VANTOR_REQUIRE_GL(g);
    g.shoot();  // the scene goes live
    // The change is made after a frame has already shown the box, so a renderer that kept its list
    // of things to draw from that frame would be caught.
    switch (how) {
        case Hide::None: break;
        case Hide::ObjectHidden: box->object().setActive(false); break;
        case Hide::RendererOff: box->setEnabled(false); break;
        case Hide::ParentHidden: box->object().parent()->setActive(false); break;
    }
    float centre = vtest::meanLuma(g.shoot(), 32, 32, 2);
    if (how == Hide::None) {
        EXPECT_GT(centre, 200);
        // Read after the shot, so the flag and the pixels speak of the same frame.
        EXPECT_TRUE(box->isVisible());
    } else {
        EXPECT_LT(centre, 5);
        EXPECT_FALSE(box->isVisible());
        // Switching the renderer off leaves its object shown.
        if (how == Hide::RendererOff) {
            EXPECT_TRUE(box->object().activeInHierarchy());
        }
    }
}
INSTANTIATE_TEST_SUITE_P(RenderGl, HiddenIsNotDrawn,
                         ::testing::Values(Hide::None, Hide::ObjectHidden, Hide::RendererOff, Hide::ParentHidden));

// Pixels along a slanted white edge that are neither background nor full white.
int blendedEdgePixels(const engine::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            float l = vtest::luma(b, x, y);
            // The whole picture is searched, so this works only for scenes of pure black and pure
            // white, where in-between values can come from nothing but edges.
            if (l > 20 && l < 235) ++n;
        }
    return n;
}

TEST(RenderGl, MultisamplingBlendsAnEdgeAndCanChangeAtRunTime) {
    vtest::GlScene g(96, 96, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        auto& box = glowingBox(s, "Box", Vec3(0), Vec3(2.5f));
        box.transform().setLocalEulerAngles(Vec3(0, 0, 27));
    });
    VANTOR_REQUIRE_GL(g);
    g.renderer.setQualityLevel(2);
    g.renderer.setRenderScale(1.0f);  // full size, even on a software renderer: no up-scaling blur
    g.renderer.setAntiAliasing(0);
    int hard = blendedEdgePixels(g.shoot());
    EXPECT_EQ(g.renderer.activeSamples(), 0);
    g.renderer.setAntiAliasing(8);
    int smooth = blendedEdgePixels(g.shoot());
    // Mesa offers 4: asking for 8 takes the highest the device has.
    EXPECT_GE(g.renderer.activeSamples(), 2);
    EXPECT_LE(g.renderer.activeSamples(), 8);
    EXPECT_LE(hard, 4);
    EXPECT_GT(smooth, 60);
    g.renderer.setAntiAliasing(0);
    EXPECT_LE(blendedEdgePixels(g.shoot()), 4) << "switching back off must drop the multisampled buffer";
}

// Each level with each sample count reaches the window, whatever the window's format: a browser page
// has no alpha channel, and GLES (WebGL2 too) resolves multisampled pixels only into the same format.
class WorldReachesTheWindow : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(WorldReachesTheWindow, WithEveryLevelSampleCountAndWindowFormat) {
    auto [level, samples, windowAlpha] = GetParam();
    vtest::GlScene g(120, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Box", Vec3(0), Vec3(2));
    }, windowAlpha);
    VANTOR_REQUIRE_GL(g);
    g.renderer.setQualityLevel(level);
    // Must follow setQualityLevel, which puts the level's own anti-aliasing in place and would
    // overwrite a count set before it.
    g.renderer.setAntiAliasing(samples);
    g.shoot();
    // glGetError hands back one recorded error per call and clears it, so it has to be called
    // until none is left. The check below then answers for the second frame alone and not for
    // start-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    const engine::Bitmap& b = g.shoot();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(vtest::meanLuma(b, 60, 45, 4), 200) << "the lit box is missing from the middle";
    EXPECT_LT(vtest::meanLuma(b, 4, 4, 3), 20) << "the black world's corner is not black";
}

// 3 levels, 3 sample counts and 2 window formats give 18 cases.
INSTANTIATE_TEST_SUITE_P(RenderGl, WorldReachesTheWindow,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Values(0, 2, 8), ::testing::Bool()));

// The picture's gamma is applied as the world is copied onto the window, on every path to it (3: level 2
// at full size without multisampling, which otherwise draws the world straight into the window): each
// shade lifted as c^(1/gamma), black kept black, white kept white, and a gamma of 1 gives back exactly the bytes of a picture that never had one.
class PictureGamma : public ::testing::TestWithParam<int> {};

TEST_P(PictureGamma, LiftsTheWorldsShadesInTheCopyAndOneKeepsTheBytes) {
    vtest::GlScene g(120, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Dim", Vec3(-1.6f, 0, 0), Vec3(1.4f), Vec3(0.004f));
        glowingBox(s, "Mid", Vec3(0, 0, 0), Vec3(1.4f), Vec3(0.05f));
        glowingBox(s, "White", Vec3(1.6f, 0, 0), Vec3(1.4f), Vec3(1.0f));
    }, true, 0, {}, false);
    VANTOR_REQUIRE_GL(g);
    const int level = GetParam();
    g.renderer.setQualityLevel(level < 3 ? level : 2);
    if (level == 3) {
        g.renderer.setRenderScale(1.0f);
        g.renderer.setAntiAliasing(0);
    }
    g.shoot();
    const engine::Bitmap plain = g.shoot();
    const int xs[3] = {34, 60, 86};
    float before[3];
    for (int i = 0; i < 3; ++i) before[i] = static_cast<float>(plain.pixel(xs[i], 45)[1]);
    ASSERT_GT(before[0], 2.0f) << "the dim box is black before any gamma";
    ASSERT_LT(before[0], 30.0f);
    ASSERT_GT(before[2], 250.0f);

    g.renderer.setPictureGamma(2.2f);
    g.shoot();
    const engine::Bitmap lifted = g.shoot();
    for (int i = 0; i < 3; ++i) {
        const float want = 255.0f * engine::gammaApplied(before[i] / 255.0f, 2.2f);
        EXPECT_NEAR(lifted.pixel(xs[i], 45)[1], want, 3.0f) << "box " << i;
    }
    EXPECT_GT(lifted.pixel(xs[0], 45)[1], before[0] * 2.5f) << "the dim box is not lifted";
    EXPECT_LT(vtest::meanLuma(lifted, 4, 4, 3), 1.0f) << "black is no longer black";

    g.renderer.setPictureGamma(0.5f);
    g.shoot();
    EXPECT_LT(g.shoot().pixel(xs[1], 45)[1], before[1] - 10.0f) << "a gamma under 1 does not darken";

    g.renderer.setPictureGamma(1.0f);
    g.shoot();
    const engine::Bitmap again = g.shoot();
    ASSERT_EQ(again.rgba().size(), plain.rgba().size());
    EXPECT_TRUE(again.rgba() == plain.rgba()) << "gamma 1 is not the picture as drawn";
}

INSTANTIATE_TEST_SUITE_P(RenderGl, PictureGamma, ::testing::Values(0, 1, 2, 3));

// The fear's grade and the picture's gamma meet in one copy: at gamma 1 a graded copy keeps the middle
// of the picture (where the vignette takes nothing) to the byte, and a gamma lifts it there, with the
// colours split or not.
TEST(RenderGl, AGradedCopyKeepsTheBytesAtGammaOneAndLiftsThemWithAGamma) {
    vtest::GlScene g(120, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Dim", Vec3(-1.6f, 0, 0), Vec3(1.4f), Vec3(0.004f));
        glowingBox(s, "Mid", Vec3(0, 0, 0), Vec3(1.4f), Vec3(0.05f));
        glowingBox(s, "White", Vec3(1.6f, 0, 0), Vec3(1.4f), Vec3(1.0f));
    }, true, 0, {}, false);
    VANTOR_REQUIRE_GL(g);
    g.renderer.setQualityLevel(2);
    g.shoot();
    const engine::Bitmap plain = g.shoot();
    const int xs[3] = {34, 60, 86};
    const struct {
        const char* name;
        float fringe;
    } cases[] = {{"vignette", 0.0f}, {"vignette and split colours", 0.02f}};
    for (const auto& c : cases) {
        engine::PictureGrade grade;
        grade.vignette = 0.5f;
        grade.fringe = c.fringe;
        auto graded = [&](float gamma) {
            g.renderer.setPictureGamma(gamma);
            g.renderer.setPictureGrade(grade);
            g.shoot();
            g.renderer.setPictureGrade(grade);
            return g.shoot();
        };
        const engine::Bitmap same = graded(1.0f);
        const engine::Bitmap lifted = graded(2.2f);
        // The middle box, where the vignette takes nothing.
        for (int y = 40; y < 50; ++y)
            for (int x = 54; x < 66; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(same.pixel(x, y)[ch], plain.pixel(x, y)[ch])
                        << c.name << ", pixel " << x << ", " << y << ", channel " << ch;
        for (int i = 0; i < 3; ++i) {
            const float want = 255.0f * engine::gammaApplied(plain.pixel(xs[i], 45)[1] / 255.0f, 2.2f);
            EXPECT_NEAR(lifted.pixel(xs[i], 45)[1], want, 3.0f) << c.name << ", box " << i;
        }
    }
}

TEST(RenderGl, PictureGammaIsHeldWithinItsRangeAndIgnoresNonsense) {
    engine::Renderer r;
    EXPECT_EQ(r.pictureGamma(), 1.0f);
    const struct {
        float asked, kept;
    } cases[] = {{2.2f, 2.2f}, {100.0f, engine::Renderer::kMaxPictureGamma}, {0.01f, engine::Renderer::kMinPictureGamma},
                 {0.0f, engine::Renderer::kMinPictureGamma}, {-3.0f, engine::Renderer::kMinPictureGamma},
                 {std::nanf(""), engine::Renderer::kMinPictureGamma}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        r.setPictureGamma(c.asked);
        EXPECT_EQ(r.pictureGamma(), c.kept) << c.asked;
    }
}

// The game's window has no depth buffer of its own: every level, and full size without multisampling
// (which a window with one would take straight), still hides what stands behind. The near box is drawn
// first (front to back), so a world drawn with no depth test shows the far one over it.
class WindowWithoutDepth : public ::testing::TestWithParam<int> {};

TEST_P(WindowWithoutDepth, StillHidesTheFarBehindTheNear) {
    vtest::GlScene g(120, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Near", Vec3(0, 0, -1), Vec3(1.5f), Vec3(1, 0, 0));
        glowingBox(s, "Far", Vec3(0, 0, 9), Vec3(10), Vec3(0, 1, 0));
    }, true, 0, {}, false);
    VANTOR_REQUIRE_GL(g);
    GLint depthBits = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    if (glGetError() == GL_NO_ERROR) {
        EXPECT_EQ(depthBits, 0) << "the window was to have no depth buffer";
    }
    const int level = GetParam();
    g.renderer.setQualityLevel(level < 3 ? level : 2);
    if (level == 3) {
        g.renderer.setRenderScale(1.0f);
        g.renderer.setAntiAliasing(0);
    }
    g.shoot();
    const engine::Bitmap& b = g.shoot();
    const std::uint8_t* centre = b.pixel(60, 45);
    EXPECT_GT(centre[0], 200) << "the near box is missing";
    EXPECT_LT(centre[1], 40) << "the far box shows through the near one";
    EXPECT_GT(b.pixel(60, 20)[1], 200) << "the far box is missing around the near one";
}

// 0..2 are the levels as they come; 3 is level 2 at full size without multisampling.
INSTANTIATE_TEST_SUITE_P(RenderGl, WindowWithoutDepth, ::testing::Values(0, 1, 2, 3));

TEST(RenderGl, AMultisampledWindowShowsTheWorldAtEveryLevelWithoutFallingBack) {
    // GLES blits nothing into a multisampled window; the world's picture reaches the window by a draw,
    // which any window takes, so no level has to fall back to drawing the world into the window itself.
    std::vector<std::string> lines;
    engine::setLogSink([](std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); },
                       &lines);
    vtest::GlScene g(120, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Box", Vec3(0), Vec3(2));
    }, true, 4);
    GLint windowSamples = 0;
    if (g.ok()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_SAMPLES, &windowSamples);
    }
    for (int level : {2, 1, 0}) {
        if (windowSamples == 0) break;
        g.renderer.setQualityLevel(level);
        g.shoot();
        const engine::Bitmap& b = g.shoot();
        EXPECT_GT(vtest::meanLuma(b, 60, 45, 4), 200) << "level " << level << ": the world is black";
        EXPECT_LT(vtest::meanLuma(b, 4, 4, 3), 20);
    }
    engine::setLogSink(nullptr, nullptr);
    VANTOR_REQUIRE_GL(g);
    if (windowSamples == 0) GTEST_SKIP() << "this driver gives no multisampled window";
    std::erase_if(lines, [](const std::string& l) { return l.rfind("Renderer:", 0) != 0; });
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// A software renderer draws each level at its software share (level 2 below its own full size); a share
// asked for outright holds until a level is chosen again.
TEST(RenderGl, EachLevelDrawsAtTheShareItsDeviceAffords) {
    vtest::GlScene g(64, 48, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        glowingBox(s, "Box", Vec3(0), Vec3(1));
    });
    VANTOR_REQUIRE_GL(g);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = engine::SampleBudget::isSoftwareRenderer(name ? name : "");
    for (int level : {0, 1, 2}) {
        g.renderer.setQualityLevel(level);
        const engine::QualityLevel& q = engine::Renderer::kQualityLevels[level];
        EXPECT_FLOAT_EQ(g.renderer.renderScale(), software ? q.softwareRenderScale : q.renderScale) << level;
        EXPECT_GT(vtest::luma(g.shoot(), 32, 24), 200) << "the world reaches the window at level " << level;
        g.renderer.setRenderScale(1.0f);
        EXPECT_FLOAT_EQ(g.renderer.renderScale(), 1.0f);
    }
    EXPECT_LT(engine::Renderer::kQualityLevels[2].softwareRenderScale, 1.0f);
    g.renderer.setQualityLevel(2);
    EXPECT_FLOAT_EQ(g.renderer.renderScale(), software ? 0.7f : 1.0f) << "choosing a level drops the asked share";
}

TEST(RenderGl, QualityLevelSetsItsOwnAntiAliasing) {
    engine::Renderer r;
    for (int level : {0, 1, 2}) {
        // Sets a known value before each level, so that a level which left the count alone would
        // show, unless its own count happens to be 2.
        r.setAntiAliasing(2);
        r.setQualityLevel(level);
        EXPECT_EQ(r.qualityLevel(), level);
        EXPECT_EQ(r.antiAliasing(), engine::Renderer::kQualityLevels[level].antiAliasing);
    }
    // The loop ended on level 2, so that is the value which must survive.
    r.setQualityLevel(7);
    EXPECT_EQ(r.qualityLevel(), 2) << "an unknown level changes nothing";
}

// Draws one line of text as the whole interface and returns the frame.
engine::Bitmap textShot(vtest::GlScene& g, const std::string& text) {
    auto& list = g.eng->uiDrawList;
    list.clear();
    engine::UiDrawCommand c;
    c.kind = engine::UiDrawCommand::Kind::Text;
    c.rect = {0, 0, 200, 64};
    c.text = text;
    c.fontSize = 40;
    list.commands.push_back(c);
    engine::Bitmap b = g.shoot();
    // The list belongs to the engine and outlives this call; left full, it would put the same text
    // into the next frame drawn.
    list.clear();
    return b;
}

int differingPixels(const engine::Bitmap& a, const engine::Bitmap& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgba().size(); i += 4)
        if (std::abs(int(a.rgba()[i]) - int(b.rgba()[i])) > 40) ++n;
    return n;
}

// A grey bitmap draws as its grey times the tint, beside colour pictures and text in the same frame:
// neither is taken for the other when they follow each other in one batch of the interface.
TEST(RenderGl, GreyBitmapsDrawAsGreyTimesTheTintBesideColourAndText) {
    vtest::GlScene g(200, 64, [](engine::Scene& s) { darkWorld(s); });
    VANTOR_REQUIRE_GL(g);
    auto grey = std::make_shared<engine::Bitmap>(4, 4, 1);
    std::fill(grey->rgba().begin(), grey->rgba().end(), std::uint8_t{200});
    auto colour = std::make_shared<engine::Bitmap>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = colour->pixel(x, y);
            p[0] = 20, p[1] = 220, p[2] = 60, p[3] = 255;
        }
    auto& list = g.eng->uiDrawList;
    list.clear();
    auto quad = [&](float x, engine::BitmapPtr b, Vec4 tint) {
        engine::UiDrawCommand c;
        c.rect = {x, 0, 50, 64};
        c.bitmap = std::move(b);
        c.color = tint;
        list.commands.push_back(c);
    };
    quad(0, grey, Vec4(1.0f, 0.5f, 0.25f, 1.0f));
    quad(50, colour, Vec4(1));
    quad(100, grey, Vec4(1));
    engine::UiDrawCommand text;
    text.kind = engine::UiDrawCommand::Kind::Text;
    text.rect = {150, 0, 50, 64};
    text.text = "I";
    text.fontSize = 60;
    list.commands.push_back(text);
    quad(150, grey, Vec4(0.5f, 0.5f, 0.5f, 0.0f));  // fully clear: the text stays as it was
    engine::Bitmap shot = g.shoot();
    list.clear();
    struct Expect {
        int x;
        int r, g, b;
    };
    for (const Expect& e : {Expect{25, 200, 100, 50}, Expect{75, 20, 220, 60}, Expect{125, 200, 200, 200}}) {
        const std::uint8_t* p = shot.pixel(e.x, 32);
        EXPECT_NEAR(p[0], e.r, 3) << "at x " << e.x;
        EXPECT_NEAR(p[1], e.g, 3) << "at x " << e.x;
        EXPECT_NEAR(p[2], e.b, 3) << "at x " << e.x;
    }
    int ink = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 150; x < 200; ++x) ink += shot.pixel(x, y)[0] > 128 && shot.pixel(x, y)[2] > 128;
    EXPECT_GT(ink, 30) << "the text drawn after a grey picture is missing";
}

// Interface text must read over whatever stands behind it: the moon behind the HUD's top line, a pale
// card, a bright sky. Light letters over a background as light as they are still leave pixels that
// stand apart from it, and over the night they keep their own bright ink.
TEST(RenderGl, LightTextStaysDistinguishableOverAnyBackground) {
    vtest::GlScene g(240, 80, [](engine::Scene& s) { darkWorld(s); });
    VANTOR_REQUIRE_GL(g);
    struct Row {
        const char* name;
        Vec4 background, text;
        float fontSize;
    };
    const Row rows[] = {
        {"white on white, small", Vec4(1), Vec4(1), 22},
        {"white on white, large", Vec4(1), Vec4(1), 48},
        {"pale on the moon's grey", Vec4(0.85f, 0.85f, 0.82f, 1), Vec4(0.9f, 0.88f, 0.8f, 1), 30},
        {"white on black", Vec4(0, 0, 0, 1), Vec4(1), 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& list = g.eng->uiDrawList;
        list.clear();
        engine::UiDrawCommand back;
        back.rect = {0, 0, 240, 80};
        back.color = row.background;
        list.commands.push_back(back);
        engine::UiDrawCommand c;
        c.kind = engine::UiDrawCommand::Kind::Text;
        c.rect = {0, 0, 240, 80};
        c.text = "PAGES 3/6";
        c.fontSize = row.fontSize;
        c.color = row.text;
        list.commands.push_back(c);
        engine::Bitmap shot = g.shoot();
        list.clear();
        const float backLuma = 255.0f * (0.3f * row.background.r + 0.59f * row.background.g + 0.11f * row.background.b);
        int apart = 0, bright = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                apart += std::abs(vtest::luma(shot, x, y) - backLuma) > 80.0f;
                bright += vtest::luma(shot, x, y) > 200.0f;
            }
        EXPECT_GT(apart, static_cast<int>(row.fontSize * 8)) << "the text melts into its background";
        if (row.background.r < 0.5f) {
            EXPECT_GT(bright, static_cast<int>(row.fontSize * 6)) << "the rim ate the letters";
        }
        // Thin: the rim stays near the letters, it does not darken the whole line's box.
        EXPECT_LT(apart, 240 * 80 / 3);
    }
}

// A frame with no camera (the menu's first) makes none of the world's targets: its interface must still
// cover the whole window, and the world must reach the window once a camera comes, at every level.
TEST(RenderGl, ACameraLessFirstFrameDrawsItsInterfaceOverBlackAndTheWorldComesWithTheCamera) {
    for (int level : {0, 1, 2}) {
        vtest::GlScene g(200, 64, [](engine::Scene& s) { darkWorld(s); });
        VANTOR_REQUIRE_GL(g);
        g.renderer.setQualityLevel(level);
        auto& list = g.eng->uiDrawList;
        list.clear();
        engine::UiDrawCommand quad;
        quad.rect = {100, 0, 100, 64};
        quad.color = Vec4(1);
        list.commands.push_back(quad);
        engine::Bitmap first = g.shoot();
        EXPECT_LT(vtest::luma(first, 50, 32), 2) << "level " << level;
        EXPECT_GT(vtest::luma(first, 150, 32), 250) << "level " << level;
        EXPECT_GT(vtest::luma(first, 198, 2), 250) << "the interface must reach the window's far corner (level " << level << ")";

        addCamera(g.scene());
        glowingBox(g.scene(), "Box", Vec3(0), Vec3(3));
        engine::Bitmap second = g.shoot();
        list.clear();
        EXPECT_GT(vtest::luma(second, 90, 32), 100) << "the world did not reach the window (level " << level << ")";
        EXPECT_GT(vtest::luma(second, 150, 32), 250) << "level " << level;
    }
}

// A deviceOnly picture leaves memory when the device uploads it and draws, frame after frame, as a
// kept copy of the same pixels does beside it; a picture not marked so keeps its pixels. Another
// device asked to draw it later has nothing to upload: that stops the program with the line rather
// than drawing a blank or whatever the memory holds.
TEST(RenderGlDeathTest, DeviceOnlyPicturesLeaveMemoryAtUploadAndDrawAsKeptOnesDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto paint = [](bool deviceOnly) {
        auto b = std::make_shared<engine::Bitmap>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = b->pixel(x, y);
                p[0] = static_cast<std::uint8_t>(x * 16), p[1] = static_cast<std::uint8_t>(y * 16);
                p[2] = static_cast<std::uint8_t>((x ^ y) * 16), p[3] = 255;
            }
        b->deviceOnly = deviceOnly;
        return b;
    };
    const auto taken = paint(true), kept = paint(false);
    auto frame = [&](vtest::GlScene& g) {
        auto& list = g.eng->uiDrawList;
        list.clear();
        for (const auto& [x, b] : {std::pair<float, engine::BitmapPtr>{0.0f, kept}, {64.0f, taken}}) {
            engine::UiDrawCommand c;
            c.rect = {x, 0, 64, 64};
            c.bitmap = b;
            c.color = Vec4(1);
            list.commands.push_back(c);
        }
        engine::Bitmap shot = g.shoot();
        list.clear();
        return shot;
    };
    {
        vtest::GlScene g(128, 64, [](engine::Scene& s) { darkWorld(s); });
        VANTOR_REQUIRE_GL(g);
        const engine::Bitmap first = frame(g);
        EXPECT_TRUE(taken->released());
        EXPECT_FALSE(taken->complete());
        EXPECT_FALSE(kept->released());
        EXPECT_TRUE(kept->complete());
        const engine::Bitmap second = frame(g);
        for (const engine::Bitmap* shot : {&first, &second}) {
            int differ = 0, lit = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int k = 0; k < 3; ++k) {
                        differ += shot->pixel(x, y)[k] != shot->pixel(x + 64, y)[k] ? 1 : 0;
                        lit += shot->pixel(x + 64, y)[k] > 60 ? 1 : 0;
                    }
            EXPECT_EQ(differ, 0) << "the picture only the device holds draws otherwise than its kept copy";
            EXPECT_GT(lit, 64 * 64) << "the picture only the device holds is not drawn";
        }
        EXPECT_EQ(first.rgba(), second.rgba());
    }
    EXPECT_DEATH(
        {
            vtest::GlScene other(128, 64, [](engine::Scene& s) { darkWorld(s); });
            frame(other);
        },
        "16x16 picture were read after the device took them");
}

// A deviceOnly mesh leaves memory when the device uploads it (a ground, drawn through the renderer's
// tiled copy, once that copy is cut) and draws, frame after frame, as a kept copy of the same mesh
// does; it keeps its bounds and index count. Another device asked to draw it later has nothing to
// upload: that stops the program with the line rather than drawing nothing.
TEST(RenderGlDeathTest, DeviceOnlyMeshesLeaveMemoryAtUploadAndDrawAsKeptOnesDo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Pair {
        engine::MeshPtr taken, kept;
    };
    auto pair = [](const engine::MeshPtr& made) {
        auto copy = std::make_shared<engine::Mesh>(*made);
        made->deviceOnly = true;
        return Pair{made, copy};
    };
    // A ball in front of the camera and a wide rolling ground under it, each drawn from either copy.
    const Pair ball = pair(engine::Mesh::sphere(1.2f, 14, 9));
    std::vector<float> heights(41 * 41);
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = 0.4f * std::sin(0.7f * static_cast<float>(i % 41)) * std::cos(0.5f * static_cast<float>(i / 41));
    const Pair ground = pair(engine::Mesh::heightmapGround(heights, 41, 41, 2.0f));
    ASSERT_GE(ground.taken->indexCount() / 3, 1024u) << "too small for the renderer to tile";
    const std::size_t ballIndices = ball.taken->indexCount();
    const engine::Bounds groundBounds = ground.taken->bounds();
    auto build = [&](bool fromTaken) {
        return [&, fromTaken](engine::Scene& s) {
            darkWorld(s);
            auto& cam = addCamera(s, Vec3(0, 1.5f, -6));
            cam.farClip = 200;
            for (const auto& [mesh, at, glow] : {std::tuple{fromTaken ? ball.taken : ball.kept, Vec3(0, 1.5f, 0), Vec3(1, 0.5f, 0.2f)},
                                                 std::tuple{fromTaken ? ground.taken : ground.kept, Vec3(0, -1, 20), Vec3(0.1f, 0.6f, 0.3f)}}) {
                auto& o = s.createObject("Piece");
                o.transform().setPosition(at);
                auto mat = engine::makeMaterial(Vec4(0, 0, 0, 1));
                mat->emission = glow;
                o.addComponent<engine::MeshRenderer>(mesh, mat);
            }
        };
    };
    engine::Bitmap keptShot;
    {
        vtest::GlScene g(160, 96, build(false));
        VANTOR_REQUIRE_GL(g);
        keptShot = g.shoot();
    }
    {
        vtest::GlScene g(160, 96, build(true));
        VANTOR_REQUIRE_GL(g);
        const engine::Bitmap first = g.shoot();
        for (const engine::MeshPtr& m : {ball.taken, ground.taken}) EXPECT_TRUE(m->released());
        for (const engine::MeshPtr& m : {ball.kept, ground.kept}) EXPECT_FALSE(m->released());
        EXPECT_EQ(ball.taken->indexCount(), ballIndices);
        EXPECT_EQ(ground.taken->bounds().min, groundBounds.min);
        EXPECT_EQ(ground.taken->bounds().max, groundBounds.max);
        const engine::Bitmap second = g.shoot();
        EXPECT_EQ(first.rgba(), keptShot.rgba()) << "meshes only the device holds draw otherwise than their kept copies";
        EXPECT_EQ(second.rgba(), keptShot.rgba()) << "meshes only the device holds change on the next frame";
        EXPECT_GT(vtest::luma(first, 80, 48), 40) << "the ball is not drawn";
        EXPECT_GT(vtest::luma(first, 80, 90), 20) << "the ground is not drawn";
    }
    EXPECT_DEATH(
        {
            vtest::GlScene other(160, 96, build(true));
            other.shoot();
        },
        "vertices of a mesh of [0-9]+ triangles were read after the device took them");
}

TEST(RenderGl, AccentedLettersRenderAsGlyphsNotMissingBoxes) {
    vtest::GlScene g(200, 64, [](engine::Scene& s) { darkWorld(s); });
    VANTOR_REQUIRE_GL(g);
    engine::Font font;
    std::string err;
    ASSERT_TRUE(font.load(engine::Renderer::defaultAssetDirectory() + "/fonts/DejaVuSans.ttf", err)) << err;
    // A private-use code point the font lacks draws the missing-glyph box.
    ASSERT_EQ(font.glyphIndex(0xE000), 0);
    engine::Bitmap missing = textShot(g, "\xEE\x80\x80");
    ASSERT_GT(differingPixels(missing, engine::Bitmap(200, 64)) , 0);
    for (const char* letter : {"Á", "Ç", "Ú", "Ã", "Ñ", "É"}) {
        char32_t cp = engine::decodeUtf8(letter).at(0);
        EXPECT_NE(font.glyphIndex(cp), 0) << letter;
        engine::Bitmap shot = textShot(g, letter);
        EXPECT_GT(differingPixels(shot, missing), 40) << letter << " looks like the missing-glyph box";
    }
    // Whole words draw ink where letters are.
    for (const char* word : {"PÁGINAS", "OPÇÕES", "MENÚ", "NÃO"}) {
        engine::Bitmap shot = textShot(g, word);
        int ink = 0;
        for (std::size_t i = 0; i < shot.rgba().size(); i += 4) ink += shot.rgba()[i] > 128;
        EXPECT_GT(ink, 150) << word;
    }
}

// Glyphs are packed with a ring of empty texels that their filtered edges read. Once the atlas has been
// filled and packing starts over, the texels around a newly packed glyph hold the ink of glyphs packed
// there before: the same words must still draw to the pixel as they did on a fresh atlas.
TEST(RenderGl, TextDrawsTheSameOverAnAtlasThatFilledAndStartedOver) {
    vtest::GlScene g(200, 64, [](engine::Scene& s) { darkWorld(s); });
    VANTOR_REQUIRE_GL(g);
    const std::vector<std::string> words = {"Wg", "OPÇÕES", "mill"};
    std::vector<engine::Bitmap> fresh;
    for (const std::string& w : words) fresh.push_back(textShot(g, w));
    // Large letters in many sizes: well over the atlas's million texels, ink all over it.
    auto& list = g.eng->uiDrawList;
    for (int size = 150; size <= 250; size += 25) {
        list.clear();
        engine::UiDrawCommand c;
        c.kind = engine::UiDrawCommand::Kind::Text;
        c.rect = {0, 0, 200, 64};
        c.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        c.fontSize = static_cast<float>(size);
        list.commands.push_back(c);
        g.shoot();
    }
    list.clear();
    for (std::size_t i = 0; i < words.size(); ++i) {
        engine::Bitmap again = textShot(g, words[i]);
        int differing = 0;
        for (std::size_t k = 0; k < again.rgba().size(); ++k) differing += again.rgba()[k] != fresh[i].rgba()[k];
        EXPECT_EQ(differing, 0) << words[i];
        EXPECT_GT(differingPixels(again, engine::Bitmap(200, 64)), 20) << words[i] << " drew no ink";
    }
}

// A window thousands of pixels high asks for letters larger than the whole glyph atlas. They must draw
// (no write past the glyph's upload, which the sanitizer build catches) and read as the same letters
// as at a twentieth of the size in a window a twentieth as large, also when the atlas fills and starts over
// within one string.
TEST(RenderGl, TextLargerThanTheGlyphAtlasDrawsAsTheSameLettersScaledUp) {
    struct Case {
        const char* text;
        engine::TextAlign align;
    };
    const Case cases[] = {
        {"H", engine::TextAlign::Center},
        {"gÁ", engine::TextAlign::Center},
        // Two dozen letters of that size fill the atlas on the way: the H at the right edge comes after.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYH", engine::TextAlign::Right},
    };
    constexpr int kScale = 20, kSmall = 150, kFont = 100;  // 2000 px letters: taller than the atlas
    auto shot = [](int side, const Case& c, float fontSize) {
        vtest::GlScene g(side, side, [](engine::Scene& s) { darkWorld(s); });
        if (!g.ok()) return engine::Bitmap();
        auto& list = g.eng->uiDrawList;
        list.clear();
        engine::UiDrawCommand t;
        t.kind = engine::UiDrawCommand::Kind::Text;
        t.rect = {0, 0, static_cast<float>(side), static_cast<float>(side)};
        t.text = c.text;
        t.fontSize = fontSize;
        t.align = c.align;
        list.commands.push_back(t);
        engine::Bitmap b = g.shoot();
        list.clear();
        return b;
    };
    for (const Case& c : cases) {
        engine::Bitmap small = shot(kSmall, c, kFont);
        if (small.width == 0) GTEST_SKIP() << "no GL";
        engine::Bitmap large = shot(kSmall * kScale, c, kFont * kScale);
        ASSERT_EQ(large.width, kSmall * kScale) << c.text;
        int ink = 0, inkLarge = 0, differing = 0;
        for (int y = 0; y < kSmall; ++y)
            for (int x = 0; x < kSmall; ++x) {
                int sum = 0;
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx) sum += large.pixel(x * kScale + dx, y * kScale + dy)[0];
                const int mean = sum / (kScale * kScale), fine = small.pixel(x, y)[0];
                ink += fine > 128;
                inkLarge += mean > 128;
                differing += std::abs(mean - fine) > 100;
            }
        EXPECT_GT(ink, 300) << c.text << " drew no ink at the small size";
        EXPECT_NEAR(inkLarge, ink, ink / 8) << c.text << ": the large letters cover a different area";
        EXPECT_LT(differing, ink / 10) << c.text << ": the large letters are not the same shapes";
    }
}

// A window being resized asks for its text in a new size every frame, and the atlas fills and starts
// over again and again: that is said in one line, not at every start over.
TEST(RenderGl, AGlyphAtlasThatKeepsFillingWhileTheWindowResizesIsSaidOnce) {
    vtest::GlScene g(200, 64, [](engine::Scene& s) { darkWorld(s); });
    VANTOR_REQUIRE_GL(g);
    std::vector<std::string> lines;
    engine::setLogSink([](std::string_view l, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(l); },
                       &lines);
    auto& list = g.eng->uiDrawList;
    for (int size = 40; size <= 240; size += 4) {
        list.clear();
        engine::UiDrawCommand c;
        c.kind = engine::UiDrawCommand::Kind::Text;
        c.rect = {0, 0, 200, 64};
        c.text = "START GAME OPTIONS STORE QUIT";
        c.fontSize = static_cast<float>(size);
        list.commands.push_back(c);
        g.shoot();
    }
    list.clear();
    engine::setLogSink(nullptr, nullptr);
    int said = 0;
    for (const std::string& l : lines) said += l.find("glyph atlas") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(RenderGl, MissingShaderFolderNamesTheFileAndStaysHeadless) {
    // The scene is empty but gives a working GL context, so the second renderer can fail only over
    // its files and not for want of a device.
    vtest::GlScene g(32, 32, [](engine::Scene&) {});
    VANTOR_REQUIRE_GL(g);
    engine::Renderer r;
    auto empty = std::filesystem::temp_directory_path() / "vantor_render_no_assets";
    std::filesystem::create_directories(empty);
    EXPECT_FALSE(r.initDevice(empty.string()));
    EXPECT_FALSE(r.hasDevice());
    EXPECT_NE(r.lastError().find("shaders/lit.vert"), std::string::npos) << r.lastError();
    r.render();  // no crash, nothing drawn
}

// Programs one start keeps are linked from their binaries by the next and draw the same picture; kept
// files that are cut short or damaged are compiled again, and kept afresh.
TEST(RenderGl, KeptProgramsDrawTheSamePictureAndDamagedOnesAreCompiledAgain) {
    vtest::TempDir dir;
    auto build = [](engine::Scene& s) {
        auto& rs = s.createObject("Env").addComponent<engine::RenderSettings>();
        rs.skyTop = Vec3(0.1f, 0.1f, 0.3f);
        rs.skyHorizon = Vec3(0.3f, 0.2f, 0.1f);
        rs.starDensity = 0.5f;
        addCamera(s);
        glowingBox(s, "Block", Vec3(-1, 0, 2), Vec3(2, 2, 1), Vec3(0.9f, 0.5f, 0.2f));
    };
    struct Run {
        engine::Bitmap shot;
        int fromCache = 0, kept = 0;
    };
    auto run = [&](Run& out) {
        vtest::GlScene g(64, 48, build, true, 0, dir.path().string());
        if (!g.ok()) return false;
        g.renderer.setQualityLevel(0);  // scaled: every program a menu frame takes, the copy to the window too
        g.shoot();
        out.shot = g.shoot();
        out.fromCache = g.renderer.programsFromCache();
        out.kept = g.renderer.programsKept();
        return true;
    };
    Run first;
    if (!run(first)) GTEST_SKIP() << "no GL";
    if (first.kept == 0) GTEST_SKIP() << "this driver gives no program binaries";
    EXPECT_EQ(first.fromCache, 0);
    Run second;
    ASSERT_TRUE(run(second));
    EXPECT_EQ(second.fromCache, first.kept) << "every kept program is taken up";
    EXPECT_EQ(second.kept, 0);
    EXPECT_EQ(second.shot.rgba(), first.shot.rgba());

    using Damage = void (*)(const std::filesystem::path&);
    const struct {
        const char* what;
        Damage damage;
    } damages[] = {
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
        {"bytes of the binary changed",
         [](const std::filesystem::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             auto size = static_cast<std::streamoff>(std::filesystem::file_size(f));
             for (std::streamoff at = 40; at < size; at += 7) {
                 io.seekp(at);
                 io.put('\x5a');
             }
         }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) d.damage(e.path());
        Run again;
        ASSERT_TRUE(run(again));
        EXPECT_EQ(again.fromCache, 0);
        EXPECT_EQ(again.kept, first.kept) << "compiled again and kept afresh";
        EXPECT_EQ(again.shot.rgba(), first.shot.rgba());
    }
}

TEST(RenderGl, MissingFontNamesTheFile) {
    engine::Font font;
    std::string err;
    EXPECT_FALSE(font.load("/nonexistent/DejaVuSans.ttf", err));
    EXPECT_NE(err.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << err;
    // A file that can be read but holds no font gets past opening and fails on its content, so it
    // needs a message other than the missing file's.
    EXPECT_FALSE(font.load("/etc/hostname", err));
    EXPECT_NE(err.find("not a TrueType font"), std::string::npos) << err;
    EXPECT_GT(font.measure("abc", 20), 0) << "without a font, text is still given a width";
}

// A field of boxes in every direction, some hidden, some with renderers off, and a camera turned to one side.
void visibilityField(engine::Scene& s) {
    auto& cam = s.createObject("Camera");
    cam.transform().setPosition(Vec3(1, 2, -3));
    cam.transform().setLocalEulerAngles(Vec3(10, 35, 0));
    auto& c = cam.addComponent<engine::Camera>();
    c.farClip = 40;
    auto mesh = engine::Mesh::box();
    auto mat = engine::makeMaterial(Vec4(1));
    for (int i = 0; i < 300; ++i) {
        auto& o = s.createObject("Box " + std::to_string(i));
        float a = static_cast<float>(i) * 0.7f, r = 2.0f + static_cast<float>(i % 50);
        // The angle of 0.7 radians per box spreads them all round, with radii from 2 to 51. The
        // far plane at 40 therefore cuts some off even in the direction of view.
        o.transform().setPosition(Vec3(r * std::cos(a), static_cast<float>(i % 7) - 3, r * std::sin(a)));
        auto& mr = o.addComponent<engine::MeshRenderer>(mesh, mat);
        // Of 300 boxes, 24 are hidden here and 18 switched off below, with 0 and 221 in both
        // groups. That leaves 260 that could be seen, so the limit of 200 in the test cannot be
        // met without culling.
        if (i % 13 == 0) o.setActive(false);
        if (i % 17 == 0) mr.setEnabled(false);
    }
}

// Flags come in the scene's object order, hidden objects included, so two runs of the same builder
// can be compared entry by entry.
std::vector<bool> visibleFlags(engine::Engine& eng) {
    std::vector<bool> out;
    for (auto& o : eng.scenes().activeScene().objects())
        if (auto* mr = o->getComponent<engine::MeshRenderer>()) out.push_back(mr->isVisible());
    return out;
}

TEST(RenderGl, HeadlessVisibilityMatchesTheDrawnFrame) {
    std::vector<bool> headless;
    {
        // The same 160 by 90 as the GL scene: the aspect ratio sets the width of the view, and
        // another one would cull other boxes.
        engine::HeadlessPlatform platform({}, 160, 90);
        engine::Engine eng(platform, engine::SceneTable{{0, "Field", visibilityField}});
        engine::Renderer r;
        eng.provide<engine::Renderer>(r);
        eng.addSubsystem(r);
        eng.scenes().loadSceneAsync(0);
        // Two frames, as in the GL run below: the scene is loaded asynchronously and has to be
        // live before the flags mean anything.
        eng.frame(1.0f / 60.0f);
        eng.frame(1.0f / 60.0f);
        headless = visibleFlags(eng);
        EXPECT_FALSE(r.hasDevice());
    }
    vtest::GlScene g(160, 90, visibilityField);
    VANTOR_REQUIRE_GL(g);
    g.shoot();
    g.shoot();
    std::vector<bool> drawn = visibleFlags(*g.eng);
    // Rules out a match between two empty lists, which would compare equal if the scene never
    // loaded.
    ASSERT_EQ(headless.size(), 300u);
    EXPECT_EQ(headless, drawn);
    auto seen = std::count(drawn.begin(), drawn.end(), true);
    EXPECT_GT(seen, 10);
    EXPECT_LT(seen, 200) << "boxes behind the camera and past the far plane must be culled";
    // Ties the flags to what was submitted: each visible renderer is one instance, however many
    // are joined in a draw call.
    EXPECT_EQ(g.renderer.stats().instances, static_cast<int>(seen));
}

}  // namespace

// A long run on a slow device draws only the frames it keeps: the others still decide what each camera
// sees (the game reads it), but send nothing to the device.
TEST(RenderGl, WithDrawingOffFramesKeepTheirVisibilityAndDrawNothing) {
    vtest::GlScene g(96, 64, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        auto glow = engine::makeMaterial(Vec4(1, 1, 1, 1));
        glow->emission = Vec3(1);
        s.createObject("Box").addComponent<engine::MeshRenderer>(engine::Mesh::box(), glow);
    });
    VANTOR_REQUIRE_GL(g);
    g.renderer.setDrawing(false);
    g.eng->frame(1.0f / 60.0f);
    g.eng->frame(1.0f / 60.0f);
    EXPECT_GE(g.renderer.stats().visible, 1);
    EXPECT_EQ(g.renderer.stats().drawCalls, 0);
    g.renderer.setDrawing(true);
    const engine::Bitmap& b = g.shoot();
    EXPECT_GT(g.renderer.stats().drawCalls, 0);
    ASSERT_EQ(b.width, 96);
    EXPECT_GT(vtest::meanLuma(b, 48, 32, 3), 100) << "the box fills the middle once drawing is back on";
}

namespace {

// Hands out slots of a fixed block in a chosen order, so a test decides which of two things made one
// after the other sits at the lower address.
struct Slots {
    alignas(64) std::byte block[2][1024];
    int taken = 0;
    bool downward = false;
};

template <class T>
struct SlotAllocator {
    using value_type = T;
    Slots* slots;
    explicit SlotAllocator(Slots* s) : slots(s) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& o) : slots(o.slots) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 64);
        if (n * sizeof(T) > sizeof(slots->block[0]) || slots->taken >= 2) throw std::bad_alloc();
        int i = slots->taken++;
        return reinterpret_cast<T*>(slots->block[slots->downward ? 1 - i : i]);
    }
    void deallocate(T*, std::size_t) {}
    template <class U>
    bool operator==(const SlotAllocator<U>& o) const { return slots == o.slots; }
};

enum class Twin { Materials, Meshes };

}  // namespace

// Two glowing quads on the same spot, red made before green: which one shows where their depths tie
// must not hang on where the allocator put their materials (or meshes).
class TiedDepths : public ::testing::TestWithParam<Twin> {};

TEST_P(TiedDepths, DrawInTheOrderTheyWereMadeWhereverTheyLieInMemory) {
    std::array<std::array<int, 3>, 2> seen{};
    for (bool downward : {false, true}) {
        auto slots = std::make_unique<Slots>();
        slots->downward = downward;
        {
            vtest::GlScene g(32, 32, [&](engine::Scene& s) {
                darkWorld(s);
                addCamera(s);
                engine::MeshPtr shared = engine::Mesh::box();
                engine::MaterialPtr plain = engine::makeMaterial(Vec4(0, 0, 0, 1));
                for (Vec3 glow : {Vec3(1, 0, 0), Vec3(0, 1, 0)}) {
                    engine::MeshPtr mesh = shared;
                    engine::MaterialPtr mat = plain;
                    if (GetParam() == Twin::Materials) {
                        mat = std::allocate_shared<engine::Material>(SlotAllocator<engine::Material>(slots.get()));
                        mat->color = Vec4(0, 0, 0, 1);
                    } else {
                        mesh = std::allocate_shared<engine::Mesh>(SlotAllocator<engine::Mesh>(slots.get()));
                        mesh->append(*shared);
                        mesh->recalculateBounds();
                        mat = engine::makeMaterial(Vec4(0, 0, 0, 1));
                    }
                    mat->emission = glow;
                    auto& o = s.createObject("Quad");
                    o.transform().setLocalScale(Vec3(2));
                    o.addComponent<engine::MeshRenderer>(mesh, mat);
                }
            });
            VANTOR_REQUIRE_GL(g);
            g.shoot();
            const std::uint8_t* p = g.shoot().pixel(16, 16);
            seen[downward] = {p[0], p[1], p[2]};
        }
    }
    EXPECT_GT(seen[0][0] + seen[0][1], 200) << "one of the two must show";
    EXPECT_EQ(seen[0], seen[1]) << "the picture changed with the memory layout alone";
}
INSTANTIATE_TEST_SUITE_P(RenderGl, TiedDepths, ::testing::Values(Twin::Materials, Twin::Meshes));

namespace {

// The world's copy grades the picture: a plain grade leaves it to the byte, a vignette darkens only the
// corners, the grain changes with its frame and the border band darkens only the border. An evenly lit
// world (a grey sky) shows each.
TEST(RenderGl, TheWorldsCopyGradesThePictureAndAPlainGradeLeavesItAsDrawn) {
    vtest::GlScene g(160, 90, [](engine::Scene& s) {
        auto& rs = darkWorld(s);
        rs.skyTop = rs.skyHorizon = Vec3(0.5f);
        addCamera(s);
    });
    VANTOR_REQUIRE_GL(g);
    const engine::Bitmap plain = g.shoot();
    auto grey = [](const engine::Bitmap& b, int x, int y) { return static_cast<int>(b.pixel(x, y)[1]); };

    engine::PictureGrade vignette;
    vignette.vignette = 0.8f;
    g.renderer.setPictureGrade(vignette);
    const engine::Bitmap vignetted = g.shoot();
    EXPECT_NEAR(grey(vignetted, 80, 45), grey(plain, 80, 45), 2) << "the middle keeps its light";
    EXPECT_LT(grey(vignetted, 1, 1), grey(plain, 1, 1) * 0.4) << "the corner is darkened";

    engine::PictureGrade edge;
    edge.edge = 0.6f;
    g.renderer.setPictureGrade(edge);
    const engine::Bitmap edged = g.shoot();
    EXPECT_LT(grey(edged, 80, 0), grey(plain, 80, 0) * 0.6) << "the border band";
    EXPECT_NEAR(grey(edged, 80, 20), grey(plain, 80, 20), 2) << "inside the band";

    // The grade lasted one frame: the next is plain again, to the byte.
    const engine::Bitmap after = g.shoot();
    EXPECT_EQ(after.rgba(), plain.rgba());

    auto grainy = [&](int frame) {
        engine::PictureGrade grain;
        grain.grain = 0.3f;
        grain.grainFrame = frame;
        g.renderer.setPictureGrade(grain);
        return g.shoot();
    };
    const engine::Bitmap a = grainy(1), b = grainy(2), a2 = grainy(1);
    int varied = 0, moved = 0;
    for (int y = 10; y < 80; ++y)
        for (int x = 10; x < 150; ++x) {
            varied += std::abs(grey(a, x, y) - grey(plain, x, y)) > 6 ? 1 : 0;
            moved += grey(a, x, y) != grey(b, x, y) ? 1 : 0;
        }
    EXPECT_GT(varied, 140 * 70 / 3) << "grain reaches much of the picture";
    EXPECT_GT(moved, 140 * 70 / 2) << "another frame, another grain";
    EXPECT_EQ(a.rgba(), a2.rgba()) << "the same frame, the same grain";
}

// Fringes pull red and blue apart across an edge near the corner, and a shift moves the whole picture.
TEST(RenderGl, FringesSplitColoursAtAnEdgeAndAShiftMovesThePicture) {
    vtest::GlScene g(160, 90, [](engine::Scene& s) {
        darkWorld(s);
        addCamera(s);
        // White over the left three quarters of the view: its edge stands well off the middle.
        glowingBox(s, "Block", Vec3(-1, 0, 2), Vec3(10, 20, 1), Vec3(1));
    });
    VANTOR_REQUIRE_GL(g);
    const engine::Bitmap plain = g.shoot();
    int edgeX = 30;  // inside the block, whose far left the view's perspective leaves dark
    ASSERT_GT(plain.pixel(edgeX, 10)[0], 128);
    while (edgeX < 159 && plain.pixel(edgeX + 1, 10)[0] > 128) ++edgeX;
    ASSERT_GT(edgeX, 100);
    ASSERT_LT(edgeX, 140);

    engine::PictureGrade fringe;
    fringe.fringe = 0.04f;
    g.renderer.setPictureGrade(fringe);
    const engine::Bitmap split = g.shoot();
    int differs = 0;
    for (int x = edgeX - 8; x <= edgeX + 8; ++x) differs += std::abs(split.pixel(x, 10)[0] - split.pixel(x, 10)[2]) > 60 ? 1 : 0;
    EXPECT_GT(differs, 0) << "red and blue part at the edge";
    EXPECT_EQ(split.pixel(50, 45)[0], split.pixel(50, 45)[2]) << "nothing to split inside a flat field";

    engine::PictureGrade shift;
    shift.shift = engine::Vec2(0.05f, 0);
    g.renderer.setPictureGrade(shift);
    const engine::Bitmap moved = g.shoot();
    EXPECT_LT(moved.pixel(edgeX - 4, 45)[0], 64) << "the picture moved left by a twentieth of its width";
    EXPECT_GT(moved.pixel(edgeX - 12, 45)[0], 192);
}

}  // namespace
